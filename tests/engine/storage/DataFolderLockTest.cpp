/*
 * Checks that a DataFolderLock gives a folder to one holder at a time, tells a refused caller
 * which process has it, and fails with a message when the folder cannot be made. The tests take
 * locks on paths inside their own TempDir and judge them by state(), backed by holderPid() and
 * message().
 */
#include "engine/storage/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using State = DataFolderLock::State;

TEST(DataFolderLockTest, TheFirstHolderKeepsTheFolderUntilItLetsGo) {
    testing_support::TempDir temp;
    const fs::path folder = temp.path() / "new" / "data";
    // Held in an optional so that reset() can end this lock in the middle of the test, while the
    // folder stays in place for the next one.
    std::optional<DataFolderLock> first(std::in_place, folder);
    ASSERT_EQ(first->state(), State::Held) << first->message();
    EXPECT_TRUE(fs::is_directory(folder));

    // A second open of the lock file conflicts like another process would.
    {
        DataFolderLock second(folder);
        EXPECT_EQ(second.state(), State::Busy);
        EXPECT_EQ(second.holderPid(), static_cast<long>(::getpid()));
        EXPECT_NE(second.message().find("'" + folder.string() + "' is in use by another process"),
                  std::string::npos)
            << second.message();
    }
    first.reset();
    DataFolderLock again(folder);
    EXPECT_EQ(again.state(), State::Held) << "released with its holder";
}

TEST(DataFolderLockTest, AnotherProcessIsRefusedWhileTheFolderIsHeld) {
    testing_support::TempDir temp;
    DataFolderLock held(temp.path());
    ASSERT_EQ(held.state(), State::Held);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the parent's TempDir destructor nor
    // carries on into later tests. Its verdict travels back as exit status 0 or 1.
    if (child == 0) {
        DataFolderLock mine(temp.path());
        ::_exit(mine.state() == State::Busy && mine.holderPid() == static_cast<long>(::getppid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process was not refused";
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeFailsWithoutALock) {
    testing_support::TempDir temp;
    const fs::path blocker = temp.path() / "blocker";
    std::ofstream(blocker) << "a file, not a folder";
    DataFolderLock lock(blocker / "data");
    EXPECT_EQ(lock.state(), State::Failed);
    EXPECT_NE(lock.message().find(blocker.string()), std::string::npos) << lock.message();
}

}  // namespace
}  // namespace engine
