#include "platform/Allocator.h"
#include "support/AddressSpace.h"

#include <QTest>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <vector>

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

    // Threads that allocate at the same time do not each reserve a heap's address space of
    // their own (64 MB apiece), which under an address-space limit leaves the main thread short.
    void threadsShareAHeap()
    {
#if defined(VANDREL_OWN_ALLOCATOR)
        QSKIP("the sanitizer's allocator replaces the C library's");
#else
        SetUpAllocator();
        constexpr int kThreads = 4;
        std::mutex mutex;
        std::condition_variable changed;
        int ready = 0, allocated = 0;
        bool measured = false;
        const auto waitFor = [&](std::unique_lock<std::mutex> &lock, const auto &condition) {
            changed.notify_all();
            changed.wait(lock, condition);
        };
        const size_t before = HeldAddressSpace();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                {
                    std::unique_lock lock(mutex);
                    ++ready;
                    waitFor(lock, [&] { return ready == kThreads; });
                }
                // All at once, as a print's threads do.
                std::array<void *, 64> blocks {};
                for (int round = 0; round < 2000; ++round) {
                    for (size_t i = 0; i < blocks.size(); ++i)
                        blocks[i] = std::malloc(64 + i * 16);
                    for (void *block : blocks)
                        std::free(block);
                }
                std::unique_lock lock(mutex);
                ++allocated;
                waitFor(lock, [&] { return measured; });
            });
        size_t grown = 0;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return allocated == kThreads; });
            grown = HeldAddressSpace() - before;
            measured = true;
        }
        changed.notify_all();
        for (std::thread &thread : threads)
            thread.join();
        // Their stacks and one shared heap at most.
        QVERIFY2(grown < (size_t(128) << 20), qPrintable(QStringLiteral("%1 MB").arg(grown >> 20)));
#endif
    }

    // The main thread keeps and gives up the memory reserve while another thread (a print's
    // shaping thread) passes the same calls, in every order: one reserve is held or none, no
    // reserve is lost with its address space, and the room the main thread gave up stays free.
    void reserveKeptByTheMainThreadAlone()
    {
        constexpr size_t kReserve = 24 << 20; // as kept; larger than the noise of a thread's start
        const auto grownBy = [](size_t before) {
            const size_t now = HeldAddressSpace();
            return QStringLiteral("%1 MB").arg((qint64(now) - qint64(before)) / double(1 << 20), 0, 'f', 1);
        };
        ReleaseMemoryReserve();
        std::thread([] {}).join(); // the next thread's stack is the one this one leaves
        const size_t none = HeldAddressSpace();
        KeepMemoryReserve();
        KeepMemoryReserve();
        QCOMPARE(HeldAddressSpace(), none + kReserve);

        std::atomic<bool> go {false};
        std::thread other([&] {
            while (!go)
                ;
            for (int round = 0; round < 20000; ++round) {
                KeepMemoryReserve();
                ReleaseMemoryReserve();
            }
        });
        go = true;
        for (int round = 0; round < 20000; ++round) {
            ReleaseMemoryReserve();
            KeepMemoryReserve();
        }
        other.join();
        QVERIFY2(HeldAddressSpace() == none + kReserve, qPrintable(grownBy(none)));
        ReleaseMemoryReserve();
        QVERIFY2(HeldAddressSpace() == none, qPrintable(grownBy(none)));

        // Released for the memory message, the room is not kept again by the other thread.
        std::thread([] { KeepMemoryReserve(); }).join();
        QVERIFY2(HeldAddressSpace() == none, qPrintable(grownBy(none)));
        KeepMemoryReserve();
    }
};

QTEST_GUILESS_MAIN(TestAllocator)
#include "tst_allocator.moc"
