// The store across process lifetimes: normal exits, abrupt exits, kills in the middle of writing
// and a file that cannot grow.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/storage/settings_store.h"
#include "storage_test_support.h"

namespace engine {
namespace {

class SettingsProcessTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and the path is built from folder.path(), so
    // the folder has to come first.
    test::TempFolder folder;
    std::filesystem::path file = folder.path() / "settings.db";
};

struct ExitCase {
    const char* name;
    bool commitFirst;
    bool normalExit;  // false: _exit with the store still open, as a crash would
    bool kept;
};

// Each case uses two child processes, one that writes and one that reads. The reader starts
// without the writer's memory, so whatever it finds must have come from the file.
TEST_F(SettingsProcessTest, SettingsSurviveARestartOnceCommitted) {
    const ExitCase cases[] = {
        {"destructor commits at exit", false, true, true},
        {"committed, then the process dies", true, false, true},
        {"never committed, then the process dies", false, false, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases leave their values behind; without this removal the third would find
        // them and fail its check for absent keys.
        std::filesystem::remove(file);
        const int written = test::runChild([&] {
            if (c.normalExit) {
                // Returning from this scope destroys the store before runChild passes the result
                // to _exit. With commitFirst false, the destructor is the only thing that can
                // write the values.
                SettingsStore settings(file);
                settings.setInt("GamePass", 12);
                settings.setFloat("volume", 0.25f);
                settings.setString("st_key_uuid", "uuid-1");
                if (c.commitFirst) settings.commit();
                return 0;
            }
            // _exit never returns, so the store is never destroyed: the process just ends.
            SettingsStore settings(file);
            settings.setInt("GamePass", 12);
            settings.setFloat("volume", 0.25f);
            settings.setString("st_key_uuid", "uuid-1");
            if (c.commitFirst) settings.commit();
            _exit(0);
        });
        ASSERT_EQ(written, 0);

        const int read = test::runChild([&] {
            const SettingsStore settings(file);
            const bool stored = settings.getInt("GamePass", -1) == 12 &&
                                settings.getFloat("volume") == 0.25f &&
                                settings.getString("st_key_uuid") == "uuid-1";
            const bool absent = !settings.hasKey("GamePass") && !settings.hasKey("volume");
            // A failed expectation inside a forked child would not reach the parent's test result,
            // so the verdict travels back as the exit code.
            return (c.kept ? stored : absent) ? 0 : 1;
        });
        EXPECT_EQ(read, 0);
    }
}

// The child commits round after round, each round giving all 30 keys the round's number, and
// reports every finished commit through a pipe; it is killed at varying points.
TEST_F(SettingsProcessTest, AKillMidWriteLeavesTheLastCommittedRound) {
    // The two arrays are read by the same index: attempt 1 waits for the report of round 25 and
    // then another 150 microseconds before it kills.
    const int killAfterRounds[] = {1, 25, 200};
    const useconds_t killDelays[] = {0, 150, 700};
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        std::filesystem::remove(file);
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(reports[0]);
            SettingsStore settings(file);
            for (int round = 1;; ++round) {
                // All keys carry the same number, so a commit that was only partly applied would
                // show as keys from two different rounds.
                for (int i = 0; i < 30; ++i) settings.setInt("key" + std::to_string(i), round);
                settings.setString("note", std::string(3000, 'n') + std::to_string(round));
                settings.commit();
                // The report follows the commit, so a number in the pipe proves that round was
                // finished. A write as small as one int goes into a pipe whole, and the reader
                // never sees half a number.
                if (write(reports[1], &round, sizeof round) != sizeof round) _exit(1);
            }
        }
        // The parent has to give up its own write end, or the draining loop below would wait
        // forever instead of seeing the end of the pipe.
        close(reports[1]);
        int lastReported = 0;
        // Each read blocks until the child reports again. If the child ends early, read returns 0
        // and the assertion fails rather than looping.
        while (lastReported < killAfterRounds[attempt]) {
            ASSERT_EQ(read(reports[0], &lastReported, sizeof lastReported),
                      static_cast<ssize_t>(sizeof lastReported));
        }
        usleep(killDelays[attempt]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Collects the reports written between the last read and the kill. If 25 had been read and
        // 26 and 27 were still in the pipe, lastReported becomes 27 and the store must hold 27 or
        // 28.
        for (int round; read(reports[0], &round, sizeof round) == sizeof round;) lastReported = round;
        close(reports[0]);

        // The check runs before a SettingsStore opens the file, because the store would set a
        // damaged file aside and a fresh, whole one would be examined instead.
        EXPECT_EQ(test::integrityVerdict(file), "ok");
        LogCapture log;
        const SettingsStore settings(file);
        EXPECT_EQ(log.text(), "");
        const int round = settings.getInt("key0", -1);
        // The commit in flight at the kill may have finished before its report was written.
        EXPECT_TRUE(round == lastReported || round == lastReported + 1) << round << " after " << lastReported;
        for (int i = 1; i < 30; ++i) EXPECT_EQ(settings.getInt("key" + std::to_string(i), -1), round) << i;
        EXPECT_EQ(settings.getString("note"), std::string(3000, 'n') + std::to_string(round));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
    }
}

// A file size limit makes the log's writes fail the way a full disk does.
TEST_F(SettingsProcessTest, AFullDiskKeepsTheChangesForTheNextCommit) {
    // The signal setting and the size limit apply to a whole process, so a child takes them and
    // the test runner keeps its own.
    const int result = test::runChild([&] {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write returns an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        SettingsStore settings(file);
        settings.setInt("Money", 1);
        settings.commit();

        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit tight = original;
        // Only the soft limit drops, to 64 KiB, too little for the 256 KiB string. The hard limit
        // stays as it was, so the original value can be set again without privileges.
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        settings.setInt("Money", 2);
        settings.setString("big", std::string(256 * 1024, 'b'));
        settings.commit();
        const bool failedAndKept = settings.dirty() && settings.getInt("Money") == 2 &&
                                   log.contains("settings store " + file.string() + " could not commit");
        // This reads through a separate connection and so sees the last committed value, not the 2
        // that the store holds in memory.
        const bool fileUnchanged = test::readRows(file).at("Money") == "1";

        setrlimit(RLIMIT_FSIZE, &original);
        // Nothing is set again before this commit, so both values must come from the changes the
        // failed commit kept.
        settings.commit();
        const bool storedLater = !settings.dirty() && test::readRows(file).at("big").size() == 256 * 1024;
        if (!failedAndKept) return 1;
        if (!fileUnchanged) return 2;
        return storedLater ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace engine
