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
// Root ignores file modes, so a test run as root acts as the user "nobody" meanwhile; a
// test run by an ordinary user needs no other user. The parent folder is opened up for
// reading, and for a read-only file also for writing, so that only the file's own mode
// stands in the way of a write. When root cannot become "nobody", active() is false and
// the test skips (SKIP_UNLESS_ACTIVE).
class ReadOnlyGuard
{
public:
    // Unreadable: not even readable (a file or folder the user has no access to).
    enum class Access { ReadOnly, Unreadable };

    explicit ReadOnlyGuard(const QString &path, Access access = Access::ReadOnly)
        : m_path(path), m_parent(QFileInfo(path).absolutePath()),
          m_pathMode(QFile::permissions(path)), m_parentMode(QFile::permissions(m_parent))
    {
        constexpr auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        constexpr auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const bool isDir = QFileInfo(path).isDir();
        QFile::setPermissions(m_parent, m_parentMode | readable | enterable
                                            | (!isDir && access == Access::ReadOnly ? writable : QFile::Permissions()));
        if (access == Access::Unreadable)
            QFile::setPermissions(path, {});
        else
            QFile::setPermissions(path, isDir ? readable | enterable : readable);
        if (geteuid() == 0) {
            m_wasRoot = true;
            if (setegid(65534) != 0 || seteuid(65534) != 0) {
                m_active = false;
                backToRoot();
            }
        }
    }
    ~ReadOnlyGuard()
    {
        if (m_active)
            backToRoot();
        QFile::setPermissions(m_path, m_pathMode);
        QFile::setPermissions(m_parent, m_parentMode);
    }
    ReadOnlyGuard(const ReadOnlyGuard &) = delete;
    ReadOnlyGuard &operator=(const ReadOnlyGuard &) = delete;

    bool active() const { return m_active; }

private:
    void backToRoot()
    {
        if (m_wasRoot && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot act as root again");
    }

    QString m_path, m_parent;
    QFile::Permissions m_pathMode, m_parentMode;
    bool m_wasRoot = false;
    bool m_active = true;
};

#define SKIP_UNLESS_ACTIVE(guard)                                                                          \
    do {                                                                                                   \
        if (!(guard).active())                                                                             \
            QSKIP("needs the user \"nobody\" to act as, and root cannot become that user here");            \
    } while (false)
