#pragma once

// The "Diy Command" page shown over a test project for a whole test program; each case starts
// with no stored commands.

#include <QtTest>

#include <memory>

#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "store/CppSQLite3DB.h"
#include "support/TestProject.h"

class DiyCommandPageFixture
{
protected:
    void startPage()
    {
        m_project.reset(new TestProject);
        m_page.reset(new PageSettingRoomManagerMoodsDiyCommand("Diy Command", "Diy Command", nullptr));
        m_page->show();
    }
    void stopPage()
    {
        m_page.reset();
        m_project.reset();
    }
    static bool clearCommands() { return gl_sqlite3db.execDML("delete from tbl_mood_command"); }

    std::unique_ptr<TestProject> m_project;
    std::unique_ptr<PageSettingRoomManagerMoodsDiyCommand> m_page;
};
