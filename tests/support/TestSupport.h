#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/ProgramPaths.h"

namespace mirel::test {

// File permissions do not stop root; tests of refused writes skip then.
bool PermissionsApply();

// A character device like /dev/null for tests that must never write to it: as root a node
// of its own in `directory` (a fault that replaced it would then spoil only that copy, not
// the machine's /dev/null), otherwise /dev/null itself, which a user cannot replace.
QString NullDeviceForTests(const QString& directory);

QByteArray ReadBytes(const QString& fileName);
void WriteBytes(const QString& fileName, const QByteArray& bytes);

// A fresh, empty program directory for each test; ProgramPaths points at it.
class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dir() const { return m_dir.path(); }
    // The messages of the log lines written so far (the part after the fourth comma).
    QStringList logMessages() const;

    QTemporaryDir m_dir;
};

}  // namespace mirel::test

// Lets gtest print QStrings in failure messages.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
QT_END_NAMESPACE
