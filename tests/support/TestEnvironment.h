#pragma once

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A fresh program folder for one test: the INI file and the message boxes of the code
// under test stay inside it, and ending the program throws ProgramEnded.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QStringList &printers = {QStringLiteral("PDF")})
    {
        App::SetPath(m_dir.path());
        App::SetTitle(QStringLiteral("Vandrels [Version 8.0.13]"));
        App::SetEndHandler([](int status) { throw ProgramEnded{status}; });
        Printers::SetForTests(printers);
        g_sAppName = QStringLiteral("Vandrels");
        g_sIniFile = iniPath();
        g_lSaveMode = 1;
        ResetProgramState();
    }

    ~TestEnvironment()
    {
        App::SetEndHandler({});
        Printers::ClearTestOverride();
    }

    QString programFolder() const { return m_dir.path() + u'/'; }
    QString iniPath() const { return m_dir.path() + QStringLiteral("/Vandrels.ini"); }

    // The INI file as it stands ("" when missing).
    QString iniText() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // "\n" becomes CR LF.
    void writeIni(const QString &text) const
    {
        QFile f(iniPath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
    }

    ScriptedMessages messages;

private:
    QTemporaryDir m_dir;
};

// Makes a file or folder read-only (or unreadable) for the code under test while it lives.
// Root passes over file modes; a test run as root gives up meanwhile the capabilities that
// let it (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) and so meets the modes as any
// owner of the files does: as a test run by an ordinary user does, and wherever the files
// lie, also below a home folder that no other user may enter. Capabilities belong to a
// thread: the code under test runs on the thread that made the guard. The parent folder is
// opened up for its owner's reading, and for a read-only file also writing, so that only the
// file's own mode stands in the way of a write. When root cannot give them up, active() is
// false and the test skips (SKIP_UNLESS_ACTIVE).
class ReadOnlyGuard
{
public:
    // Unreadable: not even readable (a file or folder the user has no access to).
    enum class Access { ReadOnly, Unreadable };

    explicit ReadOnlyGuard(const QString &path, Access access = Access::ReadOnly)
        : m_path(path), m_parent(QFileInfo(path).absolutePath()),
          m_pathMode(QFile::permissions(path)), m_parentMode(QFile::permissions(m_parent))
    {
        const bool isDir = QFileInfo(path).isDir();
        QFile::setPermissions(m_parent, m_parentMode | QFile::ReadOwner | QFile::ExeOwner
                                            | (!isDir && access == Access::ReadOnly ? QFile::WriteOwner
                                                                                    : QFile::Permissions()));
        constexpr auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        if (access == Access::Unreadable)
            QFile::setPermissions(path, {});
        else
            QFile::setPermissions(path, isDir ? readable | enterable : readable);
        if (geteuid() == 0) {
            m_wasRoot = capabilities(m_rootCapabilities);
            Capabilities owner;
            std::copy(std::begin(m_rootCapabilities), std::end(m_rootCapabilities), std::begin(owner));
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                owner[capability / 32].effective &= ~(1u << (capability % 32));
            m_active = m_wasRoot && setCapabilities(owner);
        }
    }
    ~ReadOnlyGuard()
    {
        if (m_active && !setCapabilities(m_rootCapabilities))
            qFatal("cannot take root's capabilities back");
        QFile::setPermissions(m_path, m_pathMode);
        QFile::setPermissions(m_parent, m_parentMode);
    }
    ReadOnlyGuard(const ReadOnlyGuard &) = delete;
    ReadOnlyGuard &operator=(const ReadOnlyGuard &) = delete;

    bool active() const { return m_active; }

private:
    using Capabilities = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];
    static bool capabilities(Capabilities &data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool setCapabilities(Capabilities &data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    QString m_path, m_parent;
    QFile::Permissions m_pathMode, m_parentMode;
    Capabilities m_rootCapabilities{};
    bool m_wasRoot = false;
    bool m_active = true;
};

#define SKIP_UNLESS_ACTIVE(guard)                                                                          \
    do {                                                                                                   \
        if (!(guard).active())                                                                             \
            QSKIP("needs root to give up its override of file modes, which it cannot here");               \
    } while (false)
