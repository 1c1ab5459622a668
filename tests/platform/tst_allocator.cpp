#include "platform/Allocator.h"

#include <QTest>
#include <cstdlib>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDREL_OWN_ALLOCATOR 1
#endif
#endif

class TestAllocator : public QObject
{
    Q_OBJECT

    // Bytes the C library holds in mappings of their own, one per large block.
    static size_t mappedBytes() { return mallinfo2().hblkhd; }

private slots:
    // Blocks of a few MB come from the heap once the allocator is set up, and a freed one
    // leaves the heap as large as it was for the next.
    void largeBlocksStayInTheHeap()
    {
#if defined(VANDREL_OWN_ALLOCATOR)
        QSKIP("the sanitizer's allocator replaces the C library's");
#else
        SetUpAllocator();
        const size_t mapped = mappedBytes();
        void *block = std::malloc(8 << 20);
        QVERIFY(block);
        static_cast<volatile char *>(block)[0] = 1;
        QCOMPARE(mappedBytes(), mapped);
        const size_t heap = mallinfo2().arena;
        std::free(block);
        QCOMPARE(mallinfo2().arena, heap);
#endif
    }
};

QTEST_GUILESS_MAIN(TestAllocator)
#include "tst_allocator.moc"
