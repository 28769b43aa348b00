/*
 * Tests a key-value store kept in an SQLite file: typed reads and defaults, durability across
 * reopening and SIGKILL, the treatment of damaged, locked and write-protected files, and the
 * choice of the default folder. Helpers prepare files on disk, a PreferenceStore is opened on
 * them, and the result is judged through its getters, through captured log records, or through a
 * RawDatabase connection that bypasses the store. A LogCapture has to exist before the action
 * whose messages it should catch, and inner scopes close a store where the next step needs its
 * file released.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "support/WithoutRoot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as "", so a comparison with known non-empty bytes also
    // catches a missing file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Truncation drops the old content, so a shorter replacement leaves no tail behind. The stream
    // flushes and closes when the function returns.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t count, unsigned seed) {
    // The same seed gives the same bytes on every run of a build, so a failure can be repeated.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(generator));
    }
    return bytes;
}

// A second connection to a store file, beside the store under test.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, instead of being silently
        // replaced by an empty database that would hide the store's failure to create one.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_db);
        }
    }
    // Closing a null handle does nothing, so this also holds after an open that produced no
    // connection.
    ~RawDatabase() { sqlite3_close_v2(m_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // First column of the first row, "" when there is none; a failure is a test failure.
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return "";
        }
        std::string result;
        const int code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            // The text belongs to the statement and must be copied before the finalize below. An
            // SQL NULL arrives as a null pointer and becomes "".
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else if (code != SQLITE_DONE) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
        }
        // Finalizing ends the read that a lone SELECT opened. A transaction started with BEGIN
        // belongs to the connection and stays open across calls, which the locking tests depend
        // on.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// An error record holding every fragment (the same record, not fragments spread over several).
bool HasErrorWith(const LogCapture& capture, std::initializer_list<std::string> fragments) {
    for (const LogRecord& record : capture.Records()) {
        if (record.level != LogLevel::Error) {
            continue;
        }
        // Starts true and is cleared by the first missing fragment; an empty list would therefore
        // accept any error record.
        bool all = true;
        for (const std::string& fragment : fragments) {
            all = all && record.message.find(fragment) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

std::string LocalTimestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    // Produces eight digits, a dash and six digits, 15 characters in all, in local time. This is
    // the shape that the pattern in AsideFiles expects after "corrupt-".
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. With an empty path the store
        // files would land in the current directory.
        ASSERT_FALSE(m_temp.path().empty());
        m_dir = m_temp.path();
    }

    fs::path StorePath() const { return m_dir / "prefs.db"; }

    // Moved-aside store files (not their -wal / -shm companions), by name.
    std::vector<fs::path> AsideFiles() const {
        // regex_match must cover the whole name, so a trailing "-wal" or "-shm" rules a file out,
        // while a numeric counter such as "-1" is accepted.
        static const std::regex kAsideName(R"(prefs\.db\.corrupt-[0-9]{8}-[0-9]{6}(-[0-9]+)?)");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (std::regex_match(entry.path().filename().string(), kAsideName)) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    testing_support::TempDir m_temp;
    fs::path m_dir;
};

TEST_F(PreferenceStoreTest, FreshStoreReadsDefaultsAndCreatesItsFolders) {
    // Two folder levels are missing, so creating only the last one would not be enough.
    const fs::path file = m_dir / "nested" / "deeper" / "prefs.db";
    LogCapture capture;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), file);
        EXPECT_EQ(store.GetInt("level"), 0);
        EXPECT_EQ(store.GetInt("level", 7), 7);
        EXPECT_EQ(store.GetFloat("volume"), 0.0f);
        EXPECT_EQ(store.GetFloat("volume", 0.8f), 0.8f);
        EXPECT_EQ(store.GetString("record"), "");
        EXPECT_EQ(store.GetString("record", "{}"), "{}");
        EXPECT_FALSE(store.HasKey("level"));
    }
    // Counted after the store has closed, so errors logged while closing would show up too.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    ASSERT_TRUE(fs::is_regular_file(file));
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'"), "1");
    // WAL mode is recorded in the database file, which is why a new connection reports it after
    // the store is gone.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

enum class Kind { Int, Float, Text };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        default:
            return "text";
    }
}

// Distinct values per kind and per write (0 = first, 1 = second), so an overwrite is visible.
bool Set(PreferenceStore& store, const std::string& key, Kind kind, int write) {
    switch (kind) {
        case Kind::Int:
            return store.SetInt(key, 42 + write);
        case Kind::Float:
            return store.SetFloat(key, 2.5f + static_cast<float>(write));
        default:
            return store.SetString(key, write == 0 ? "first" : "second");
    }
}

// True when reading `key` as `kind` gives the value of `write`, false when it gives the default;
// anything else is a test failure.
bool ReadsValue(const PreferenceStore& store, const std::string& key, Kind kind, int write) {
    switch (kind) {
        case Kind::Int: {
            // The default -1 differs from both written values, 42 and 43, so the result shows
            // whether the stored number or the default came back. A third number, such as a
            // converted float, fails the check below.
            const int value = store.GetInt(key, -1);
            EXPECT_TRUE(value == -1 || value == 42 + write) << value;
            return value == 42 + write;
        }
        case Kind::Float: {
            // 2.5 and 3.5 are exact in binary, so comparing with == is sound here.
            const float value = store.GetFloat(key, -1.0f);
            EXPECT_TRUE(value == -1.0f || value == 2.5f + static_cast<float>(write)) << value;
            return value == 2.5f + static_cast<float>(write);
        }
        default: {
            const std::string value = store.GetString(key, "default");
            const std::string expected = write == 0 ? "first" : "second";
            EXPECT_TRUE(value == "default" || value == expected) << value;
            return value == expected;
        }
    }
}

TEST_F(PreferenceStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::Text};
    PreferenceStore store(StorePath());
    for (Kind stored : kinds) {
        const std::string key = std::string("single-") + KindName(stored);
        ASSERT_TRUE(Set(store, key, stored, 0));
        for (Kind read : kinds) {
            SCOPED_TRACE(std::string("stored ") + KindName(stored) + ", read " + KindName(read));
            // All nine pairs of stored and read type are tried, and the value may appear only
            // where the two agree. An int 42 read as a float must give the default, not 42.0.
            EXPECT_EQ(ReadsValue(store, key, read, 0), read == stored);
            // HasKey ignores the type: the key exists even when the read before it fell back to
            // the default.
            EXPECT_TRUE(store.HasKey(key));
        }
    }
}

TEST_F(PreferenceStoreTest, SetReplacesValueAndTypeOfAKey) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::Text};
    PreferenceStore store(StorePath());
    for (Kind first : kinds) {
        for (Kind second : kinds) {
            // Each pair of kinds gets its own key, so no pair sees what an earlier one left
            // behind.
            const std::string key = std::string(KindName(first)) + "-then-" + KindName(second);
            ASSERT_TRUE(Set(store, key, first, 0));
            ASSERT_TRUE(Set(store, key, second, 1));
            for (Kind read : kinds) {
                SCOPED_TRACE(key + ", read " + KindName(read));
                // Reading with write 1 also exposes a lost overwrite: after int-then-int a
                // leftover 42 is neither 43 nor the default -1, so ReadsValue itself reports it.
                EXPECT_EQ(ReadsValue(store, key, read, 1), read == second);
            }
        }
    }
}

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    const std::pair<const char*, int> ints[] = {{"zero", 0},
                                                {"minus-one", -1},
                                                {"lowest", std::numeric_limits<int>::min()},
                                                {"highest", std::numeric_limits<int>::max()},
                                                {"gold", 1234567}};
    const std::pair<const char*, float> floats[] = {
        {"tenth", 0.1f},
        {"negative", -3.75f},
        {"tiny", 1e-30f},
        {"subnormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"minus-zero", -0.0f},
        {"minus-infinity", -std::numeric_limits<float>::infinity()}};
    std::string large;
    // Builds just over 1 MiB of text that does not simply repeat, so a lost or swapped part
    // changes the result. The loop ends near i = 106000, where i * 7919 is about 840 million and
    // still fits an int.
    for (int i = 0; large.size() < (1u << 20); ++i) {
        large += std::to_string(i * 7919) + ',';
    }
    // The length 12 for "before\0after" counts 6 + 1 + 5 bytes; without it the string would end at
    // the zero byte.
    const std::pair<const char*, std::string> texts[] = {
        {"unicode",
         "Zombie \xE2\x80\x93 \xE5\x83\xB5\xE5\xB0\xB8 \xD0\x97\xD0\xBE\xD0\xBC\xD0\xB1\xD0\xB8 "
         "\xF0\x9F\xA7\x9F"},
        {"empty", ""},
        {"large", large},
        {"embedded-nul", std::string("before\0after", 12)},
        {"record", R"({"level":3,"stars":[1,0,1],"time":12.5})"}};

    {
        PreferenceStore store(StorePath());
        for (const auto& [key, value] : ints) {
            ASSERT_TRUE(store.SetInt(key, value)) << key;
        }
        for (const auto& [key, value] : floats) {
            ASSERT_TRUE(store.SetFloat(key, value)) << key;
        }
        for (const auto& [key, value] : texts) {
            ASSERT_TRUE(store.SetString(key, value)) << key;
        }
        ASSERT_TRUE(store.SetInt("overwritten", 1));
        ASSERT_TRUE(store.SetInt("overwritten", 2));
    }

    LogCapture capture;
    PreferenceStore store(StorePath());
    for (const auto& [key, value] : ints) {
        // 99 is not among the stored values, so a key that was lost cannot pass by returning the
        // default.
        EXPECT_EQ(store.GetInt(key, 99), value) << key;
    }
    for (const auto& [key, value] : floats) {
        // Bit patterns, so that -0 and the subnormal are told apart from 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 99.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << key;
    }
    for (const auto& [key, value] : texts) {
        const std::string read = store.GetString(key, "missing");
        EXPECT_EQ(read.size(), value.size()) << key;
        // EXPECT_TRUE on the comparison keeps a mismatch from printing the megabyte text; the size
        // check above gives a short hint instead.
        EXPECT_TRUE(read == value) << key;
    }
    // An empty string is a stored value and must not be taken for a missing key.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetInt("overwritten"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PreferenceStoreTest, DeletionsSurviveReopen) {
    {
        PreferenceStore store(StorePath());
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetFloat("b", 2.0f));
        ASSERT_TRUE(store.SetString("c", "three"));
        EXPECT_TRUE(store.DeleteKey("b"));
        // Deleting a key that does not exist counts as success, because the wanted state already
        // holds.
        EXPECT_TRUE(store.DeleteKey("never-set"));
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        PreferenceStore store(StorePath());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("c"), "three");
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("a"));
    }
    // The third opening shows that DeleteAll reached the file. The set that follows shows that the
    // store is still usable after being emptied.
    PreferenceStore store(StorePath());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(store.SetInt("after", 4));
    EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(PreferenceStoreTest, NotANumberIsRefused) {
    LogCapture capture;
    PreferenceStore store(StorePath());
    ASSERT_TRUE(store.SetFloat("speed", 1.25f));
    // SQLite turns a bound NaN into NULL, which could not be read back as the float that was set.
    // The refusal must also leave the earlier 1.25 in place.
    EXPECT_FALSE(store.SetFloat("speed", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store.GetFloat("speed"), 1.25f);
    EXPECT_TRUE(HasErrorWith(capture, {"'speed'", "not a number"}));
}

TEST_F(PreferenceStoreTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    // Covers quotes, statement separators, a parameter name, LIKE wildcards, the empty key and a
    // key with a zero byte inside, whose length 7 is 3 + 1 + 3. The keys get the values 100 to
    // 107, so two keys falling together would show up as a wrong number.
    const std::string keys[] = {"a'); DROP TABLE prefs;--",
                                "\"double\" 'single' `back`",
                                "x; DELETE FROM prefs; --",
                                "' OR '1'='1",
                                "?1",
                                "%_*\\",
                                "",
                                std::string("nul\0key", 7)};
    {
        PreferenceStore store(StorePath());
        int value = 100;
        for (const std::string& key : keys) {
            ASSERT_TRUE(store.SetInt(key, value++)) << key;
        }
        // A key spelled like a condition that matches everything must match nothing.
        EXPECT_FALSE(store.HasKey("' OR 1=1 --"));
        // "nul" must not find "nul\0key"; it would if keys were cut at their first zero byte.
        EXPECT_EQ(store.GetInt("nul", -1), -1);
    }
    PreferenceStore store(StorePath());
    int value = 100;
    for (const std::string& key : keys) {
        EXPECT_EQ(store.GetInt(key, -1), value++) << key;
    }
    RawDatabase raw(StorePath());
    // Eight rows for eight keys: none was merged with another, and none of the embedded statements
    // ran.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), std::to_string(std::size(keys)));
}

// The writer child: sets k<i> = i and reports i on the pipe after each set returns, until killed.
// Runs in a forked copy of the test process, so it touches nothing but the store and the pipe.
[[noreturn]] void RunWriter(const fs::path& file, int round, int reportFd) {
    PreferenceStore store(file);
    // Writing to memory would prove nothing about the file, so the child gives up. The codes 2, 3
    // and 4 tell the ways of stopping apart in the status that the parent prints.
    if (!store.IsPersistent()) {
        _exit(2);
    }
    for (int i = 0;; ++i) {
        // The round is part of the key, so a later round does not overwrite what earlier rounds
        // must still prove.
        if (!store.SetInt("r" + std::to_string(round) + "-k" + std::to_string(i), i)) {
            _exit(3);
        }
        // Reported only after the set has returned. The kill may come between the two, so the file
        // can hold more than was reported but must not hold less.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
}

TEST_F(PreferenceStoreTest, SetsThatReturnedSurviveTheProcessBeingKilled) {
    // Reports to wait for before each kill: almost at once, early, and well into the loop.
    const int kKillAfterReports[] = {1, 300, 5000};
    std::vector<int> lastReported;
    for (int round = 0; round < static_cast<int>(std::size(kKillAfterReports)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // RunWriter does not return, so the child cannot fall through into the parent's half
            // of the test.
            close(fds[0]);
            RunWriter(StorePath(), round, fds[1]);
        }
        // The parent must drop its own write end. Otherwise a writer that dies early would leave
        // read() waiting forever, since the pipe would never reach its end.
        close(fds[1]);
        int last = -1;
        int reports = 0;
        while (reports < kKillAfterReports[round]) {
            int index = 0;
            // End of pipe or a short read means that the writer stopped; the shortfall in reports
            // is then caught after the child has been reaped.
            if (read(fds[0], &index, sizeof index) != static_cast<ssize_t>(sizeof index)) {
                break;
            }
            last = index;
            ++reports;
        }
        // SIGKILL cannot be handled, so the store's destructor does not run in the child. Until
        // waitpid collects the child its pid stays reserved, so the signal cannot hit an unrelated
        // process.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        ASSERT_EQ(reports, kKillAfterReports[round]) << "the writer stopped on its own, status " << status;
        // An exit by the child's own choice would not test a crash, so the cause of death is
        // checked as well as the report count.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        lastReported.push_back(last);

        {
            RawDatabase raw(StorePath());
            EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        }
        LogCapture capture;
        PreferenceStore store(StorePath());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_TRUE(AsideFiles().empty());
        // Earlier rounds are read again, since recovering from a later kill must not lose older
        // data. Indexes start at 0, so 300 reports mean that k0 to k299 must be present.
        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i <= lastReported[r]; ++i) {
                const std::string key = "r" + std::to_string(r) + "-k" + std::to_string(i);
                if (store.GetInt(key, -1) != i) {
                    ADD_FAILURE() << key << " lost (last reported " << lastReported[r] << ")";
                    // One lost key per round is enough to report; without the break a lost file
                    // could print thousands of failures.
                    break;
                }
            }
        }
    }
}

// Writes a bad store file (and maybe companions) at `file`; the temp folder is next to it.
using Damage = std::function<void(const fs::path& file)>;

void FillWithGarbage(const fs::path& file) {
    // Different seeds give the file and its log different bytes, so mixing them up when they are
    // moved aside would be noticed.
    WriteBytes(file, RandomBytes(4096, 7));
    WriteBytes(fs::path(file.string() + "-wal"), RandomBytes(1000, 8));
}

// A real store of several pages, written out with no log left beside it.
void WriteValidStore(const fs::path& file) {
    PreferenceStore store(file);
    for (int i = 0; i < 400; ++i) {
        // 400 values of 100 bytes make 40000 bytes, about ten pages of 4096 before keys and
        // overhead. That is enough for the damage helpers to cut into table pages.
        store.SetString("key-" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
}

void DamageInteriorPages(const fs::path& file) {
    WriteValidStore(file);
    std::string bytes = ReadBytes(file);
    // Guards the overwrite below, which touches offsets 4096 to 12287, that is pages 2 and 3
    // counted from 1.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Page 1 (header and schema) stays intact, so the file opens; the table's pages do not.
    for (size_t i = 4096; i < 3 * 4096; ++i) {
        // 0x5A is not a valid type byte for a b-tree page, so SQLite reports corruption once it
        // reads such a page.
        bytes[i] = static_cast<char>(0x5A);
    }
    WriteBytes(file, bytes);
}

// Pages that all read, but a header whose free-list page count (offset 36, big-endian) is wrong:
// only the integrity check notices.
void MiscountFreeList(const fs::path& file) {
    WriteValidStore(file);
    std::string bytes = ReadBytes(file);
    // Byte 39 is the lowest of the four big-endian bytes at 36 to 39, so a count of 0 becomes 5
    // while the list itself stays unchanged.
    bytes[39] = static_cast<char>(bytes[39] + 5);
    WriteBytes(file, bytes);
}

void Truncate(const fs::path& file) {
    WriteValidStore(file);
    // 5000 bytes keep the whole first page and only 904 bytes of the second, so the header
    // describes pages that are no longer there.
    WriteBytes(file, ReadBytes(file).substr(0, 5000));
}

void WriteForeignTable(const fs::path& file) {
    sqlite3* db = nullptr;
    // Written through SQLite directly, so the database itself is sound. Only its columns, name and
    // data, do not fit the key and value columns that the store uses.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndAFreshStoreCreated) {
    const std::pair<const char*, Damage> cases[] = {{"garbage bytes and log", FillWithGarbage},
                                                    {"damaged table pages", DamageInteriorPages},
                                                    {"wrong free-list count", MiscountFreeList},
                                                    {"truncated file", Truncate},
                                                    {"table of another shape", WriteForeignTable}};
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        std::error_code ec;
        // Empties the folder between cases, so that the count of aside files concerns the current
        // case alone.
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            fs::remove_all(entry.path(), ec);
        }
        damage(StorePath());
        // Taken before the store opens the path, because afterwards a fresh database stands there.
        const std::string original = ReadBytes(StorePath());
        const fs::path wal(StorePath().string() + "-wal");
        const std::optional<std::string> originalWal =
            fs::exists(wal) ? std::optional(ReadBytes(wal)) : std::nullopt;

        {
            LogCapture capture;
            PreferenceStore store(StorePath());
            EXPECT_TRUE(store.IsPersistent());
            const std::vector<fs::path> aside = AsideFiles();
            ASSERT_EQ(aside.size(), 1u);
            // Moving aside must preserve the bytes exactly, so that whatever the bad file still
            // holds can be recovered.
            EXPECT_TRUE(ReadBytes(aside[0]) == original);
            if (originalWal) {
                // The log has to travel under the matching aside name: SQLite finds a log by the
                // database name plus "-wal". Left behind, it would sit beside the fresh store.
                EXPECT_TRUE(ReadBytes(fs::path(aside[0].string() + "-wal")) == *originalWal);
            }
            // Both paths must appear in the same error record, so a reader of the log can tell
            // where the old file went.
            EXPECT_TRUE(
                HasErrorWith(capture, {"'" + StorePath().string() + "'", "'" + aside[0].string() + "'"}));
            EXPECT_FALSE(store.HasKey("key-1"));
            EXPECT_TRUE(store.SetInt("after", 5));
        }
        LogCapture capture;
        // A second opening must accept the replacement as it is: the value is there, nothing is
        // logged, and no further aside file appears.
        PreferenceStore store(StorePath());
        EXPECT_EQ(store.GetInt("after"), 5);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, EarlierAsideFilesAreNeverOverwritten) {
    // Occupy the aside names of every second the store could pick, so it must add a counter.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> occupied;
    for (std::time_t t = now - 2; t <= now + 10; ++t) {
        occupied.push_back(m_dir / ("prefs.db.corrupt-" + LocalTimestamp(t)));
        WriteBytes(occupied.back(), "earlier " + occupied.back().filename().string());
    }
    FillWithGarbage(StorePath());
    const std::string original = ReadBytes(StorePath());

    PreferenceStore store(StorePath());
    EXPECT_TRUE(store.IsPersistent());
    for (const fs::path& file : occupied) {
        EXPECT_EQ(ReadBytes(file), "earlier " + file.filename().string());
    }
    const std::vector<fs::path> aside = AsideFiles();
    // The occupied names fit the aside pattern too, so 13 prepared files and one new file are
    // expected.
    ASSERT_EQ(aside.size(), occupied.size() + 1);
    const auto added = std::find_if(aside.begin(), aside.end(), [&](const fs::path& file) {
        return std::find(occupied.begin(), occupied.end(), file) == occupied.end();
    });
    ASSERT_NE(added, aside.end());
    // The first collision is resolved with the counter 1, appended after the timestamp.
    EXPECT_TRUE(added->string().ends_with("-1"));
    EXPECT_TRUE(ReadBytes(*added) == original);
}

TEST_F(PreferenceStoreTest, StoreThatCannotBeCreatedLivesInMemory) {
    // A plain file where the store's folder should be: no folder can be created there.
    const fs::path blocker = m_dir / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path file = blocker / "prefs.db";

    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    // Path() keeps naming the requested file even though nothing is stored there.
    EXPECT_EQ(store.Path(), file);
    EXPECT_TRUE(HasErrorWith(capture, {"'" + file.string() + "'", "in memory"}));
    EXPECT_EQ(store.GetInt("level", 3), 3);
    EXPECT_TRUE(store.SetInt("level", 4));
    EXPECT_TRUE(store.SetString("name", "player"));
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetString("name"), "player");
    // Save reports success in memory mode, so a caller cannot learn from it that nothing reaches
    // the disk; IsPersistent tells that.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

// A player's store: a level record and a balance worth keeping.
void WritePlayerStore(const fs::path& file) {
    PreferenceStore store(file);
    store.SetString("DataLevel", R"({"levelType":0,"displayLevel":10})");
    store.SetInt("GOLD", 15710);
}

// The same store caught with its last sets still in the log, as a killed process leaves it: the
// files are copied while the store that wrote them is open.
void WritePlayerStoreWithLog(const fs::path& file) {
    const fs::path source = file.parent_path() / "source" / file.filename();
    // This store must stay open until both copies are made: closing the last connection would move
    // the log into the database file and remove it. The copy gets no "-shm" file, and callers
    // delete the "source" folder themselves.
    PreferenceStore store(source);
    store.SetString("DataLevel", R"({"levelType":0,"displayLevel":10})");
    store.SetInt("GOLD", 15710);
    fs::copy_file(source, file);
    fs::copy_file(source.string() + "-wal", file.string() + "-wal");
}

TEST_F(PreferenceStoreTest, SoundStoreThatCannotBeWrittenIsReadAndPlayedInMemory) {
    struct Case {
        const char* name;
        void (*write)(const fs::path&);
        bool folderWritable;
    };
    const Case cases[] = {{"write-protected file", WritePlayerStore, true},
                          {"write-protected file and folder", WritePlayerStore, false},
                          {"write-protected file with its log", WritePlayerStoreWithLog, true}};
    // Each case gets its own TempDir, so permissions changed for one cannot disturb the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir temp;
        const fs::path folder = temp.path() / "data";
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.db";
        c.write(file);
        // Only the variant with a log creates this folder; for the others the call removes
        // nothing.
        fs::remove_all(folder / "source");
        const std::string original = ReadBytes(file);
        // The folders are opened up and the read bits set for owner, group and others alike, so
        // the outcome does not hang on which user runs the lambda below.
        fs::permissions(temp.path(), fs::perms::all);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Without write permission SQLite cannot create companion files in the folder. The execute
        // bit stays, because without it the files inside could not be opened at all.
        fs::permissions(folder, c.folderWritable ? fs::perms::all
                                                 : fs::perms::owner_read | fs::perms::owner_exec |
                                                       fs::perms::others_read | fs::perms::others_exec);

        // Problems are collected as text instead of being raised inside the lambda, so one run can
        // list several of them. An empty result means success.
        const std::string problems = testing_support::RunWherePermissionsHold([&]() -> std::string {
            std::string found;
            LogCapture capture;
            {
                PreferenceStore store(file);
                // Three states are told apart: saving to the file, reading a protected file, and
                // memory alone. This case requires the second, which must not count as persistent.
                if (!store.IsReadOnly() || store.IsPersistent())
                    found += "not opened read-only; ";
                if (store.GetInt("GOLD") != 15710)
                    found += "gold reads " + std::to_string(store.GetInt("GOLD")) + "; ";
                if (store.GetString("DataLevel") != R"({"levelType":0,"displayLevel":10})")
                    found += "level record reads '" + store.GetString("DataLevel") + "'; ";
                if (store.NotSavingReason().find("read-only") == std::string::npos)
                    found += "reason '" + store.NotSavingReason() + "'; ";
                // Play goes on: changes last in memory.
                if (!store.SetInt("GOLD", 15800) || store.GetInt("GOLD") != 15800)
                    found += "a set does not hold in memory; ";
                // Changes kept in memory on purpose are not failed writes, so the counter has to
                // stay at 0.
                if (store.FailedWrites() != 0)
                    found += "writes counted as failed; ";
            }
            int warnings = 0;
            for (const LogRecord& record : capture.Records())
                warnings += record.message.find("progress will not be saved") != std::string::npos ? 1 : 0;
            // Exactly one: none would leave the player uninformed, and more would repeat the same
            // news for every set.
            if (warnings != 1)
                found += std::to_string(warnings) + " warnings that progress will not be saved; ";
            if (capture.Count(LogLevel::Error) != 0)
                found += "errors logged; ";
            return found;
        });
        EXPECT_EQ(problems, "");
        // Permissions are given back before the folder is inspected and before TempDir has to
        // delete it.
        fs::permissions(folder, fs::perms::all);
        EXPECT_TRUE(ReadBytes(file) == original) << "the file is left as it was";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A protected file that reads well must not be treated as damaged, so no name with
        // "corrupt" may appear.
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.find("corrupt") != std::string::npos; }),
                  0);
    }
}

TEST_F(PreferenceStoreTest, WriteProtectedStoreThatCannotBeReadHereIsLeftWhereItIs) {
    // A log beside the file in a folder nobody may write: SQLite cannot read it without shared
    // memory, and the file alone would be out of date. The player's file must survive that.
    const fs::path folder = m_dir / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    WritePlayerStoreWithLog(file);
    fs::remove_all(folder / "source");
    const std::string original = ReadBytes(file);
    fs::permissions(m_dir, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::others_read);
    // The missing write bit on the folder keeps the shared-memory file from being created; this
    // sets the case apart from the readable one with a log in a writable folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string problems = testing_support::RunWherePermissionsHold([&]() -> std::string {
        PreferenceStore store(file);
        std::string found;
        // Only the promise about saving is checked here, not the stored values, because the store
        // may start without them when the file cannot be read.
        if (store.IsPersistent() || store.NotSavingReason().empty())
            found += "claims to save; ";
        if (!store.SetInt("GOLD", 3) || store.GetInt("GOLD") != 3)
            found += "no memory store to play on; ";
        return found;
    });
    EXPECT_EQ(problems, "");
    fs::permissions(folder, fs::perms::all);
    // The log is checked as well as the file, since the last sets may exist only there.
    EXPECT_TRUE(ReadBytes(file) == original);
    EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST_F(PreferenceStoreTest, WriteProtectedFileThatIsNotADatabaseIsStillMovedAside) {
    FillWithGarbage(StorePath());
    // The garbage log is removed, so the bad file stands alone and its write protection is the
    // only extra condition.
    fs::remove(StorePath().string() + "-wal");
    const std::string original = ReadBytes(StorePath());
    // Renaming a file needs write permission on its folder, not on the file. The open folder
    // therefore lets the store move a protected file aside and create a new one.
    fs::permissions(m_dir, fs::perms::all);
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string problems = testing_support::RunWherePermissionsHold([&]() -> std::string {
        PreferenceStore store(StorePath());
        std::string found;
        // Unlike a sound protected store, unreadable bytes give nothing to play from, so a
        // writable replacement is expected instead of read-only mode.
        if (!store.IsPersistent() || store.IsReadOnly())
            found += "no fresh store; ";
        if (!store.SetInt("GOLD", 1))
            found += "the fresh store cannot be written; ";
        return found;
    });
    EXPECT_EQ(problems, "");
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == original);
}

TEST_F(PreferenceStoreTest, FileLockedByAnotherConnectionIsLeftAlone) {
    {
        PreferenceStore store(StorePath());
        ASSERT_TRUE(store.SetInt("gold", 10));
    }
    RawDatabase other(StorePath());
    // In WAL mode BEGIN EXCLUSIVE alone still admits readers. Setting the locking mode before the
    // file is first read makes this connection shut out others completely.
    other.Text("PRAGMA locking_mode=EXCLUSIVE");
    other.Text("BEGIN EXCLUSIVE");

    LogCapture capture;
    {
        PreferenceStore store(StorePath());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(HasErrorWith(capture, {"'" + StorePath().string() + "'", "in memory"}));
        // This set succeeds in memory only; the check at the end expects the file to still hold
        // 10.
        EXPECT_TRUE(store.SetInt("gold", 11));
    }
    other.Text("COMMIT");
    // A locked file is busy, not damaged, so moving it aside would pull it away from its user.
    EXPECT_TRUE(AsideFiles().empty());
    // Read through the same connection, which in exclusive mode keeps its lock even after COMMIT.
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'gold'"), "10");
}

TEST_F(PreferenceStoreTest, WriteThatCannotCommitReportsFailureAndKeepsTheOldValue) {
    using Operation = std::function<bool(PreferenceStore&)>;
    const std::pair<const char*, Operation> operations[] = {
        {"SetInt", [](PreferenceStore& s) { return s.SetInt("gold", 2); }},
        {"SetFloat", [](PreferenceStore& s) { return s.SetFloat("gold", 2.0f); }},
        {"SetString", [](PreferenceStore& s) { return s.SetString("gold", "two"); }},
        {"DeleteKey", [](PreferenceStore& s) { return s.DeleteKey("gold"); }},
        {"DeleteAll", [](PreferenceStore& s) { return s.DeleteAll(); }}};
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        PreferenceStore store(StorePath());
        // Puts the key back to 1 at the start of every round, because the previous operation
        // changed or deleted it in the same file.
        ASSERT_TRUE(store.SetInt("gold", 1));
        {
            // Another connection holding the write lock: the store's write times out.
            RawDatabase other(StorePath());
            // Takes the write lock but lets readers in, so the store can still answer the GetInt
            // below while its writes fail.
            other.Text("BEGIN IMMEDIATE");
            LogCapture capture;
            const int failedBefore = store.FailedWrites();
            EXPECT_FALSE(operation(store));
            EXPECT_EQ(store.FailedWrites(), failedBefore + 1);
            EXPECT_TRUE(HasErrorWith(capture, {"failed", "database is locked"}));
            // DeleteAll concerns no single key, so its message is not expected to name one.
            if (std::string(name) != "DeleteAll") {
                EXPECT_TRUE(HasErrorWith(capture, {"'gold'"}));
            }
            EXPECT_EQ(store.GetInt("gold"), 1);
            // The write lock has to go before the operation is tried again, or the second attempt
            // would fail the same way.
            other.Text("ROLLBACK");
        }
        // The failed statement left nothing behind: the same operation now commits.
        EXPECT_TRUE(operation(store));
        // The sets leave the int 2 or a value of another type, and the deletions leave nothing; in
        // the latter two cases the default -1 comes back.
        EXPECT_NE(store.GetInt("gold", -1), 1);
    }
}

TEST_F(PreferenceStoreTest, SaveMovesTheLogIntoTheDatabaseFile) {
    const fs::path wal(StorePath().string() + "-wal");
    PreferenceStore store(StorePath());
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
    }
    // A read just before must not keep a transaction open that would block the checkpoint.
    EXPECT_EQ(store.GetInt("k3"), 3);
    EXPECT_EQ(store.GetString("k3", "x"), "x");
    // Shows that the sets really sit in the log, without which the zero size after Save would
    // prove nothing.
    ASSERT_GT(fs::file_size(wal), 0u);

    EXPECT_TRUE(store.Save());
    // The log file remains but is cut to zero bytes, so the checkpoint has to truncate it and not
    // merely copy its pages.
    EXPECT_EQ(fs::file_size(wal), 0u);
    // The database file alone, without its log, now holds every value.
    const fs::path copy = m_dir / "copy.db";
    // Copied without the "-wal" file, so values still waiting in the log would be missing from the
    // copy.
    fs::copy_file(StorePath(), copy);
    PreferenceStore copied(copy);
    EXPECT_EQ(copied.GetInt("k49", -1), 49);
    EXPECT_EQ(copied.GetInt("k0", -1), 0);
}

// Sets an environment variable for one scope and puts the earlier state back on destruction. An
// empty optional means unset, which is kept apart from a variable set to "". The environment
// belongs to the whole process, so code running at the same time would see the change.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string at once, because the pointer from getenv may no longer be valid
            // after the variable is changed.
            m_old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_old); }
    // A copy would restore the old value a second time, possibly while another guard is still in
    // force.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // below do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultDataFolderTest, FollowsTheXdgRules) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;  // empty: the current directory
    };
    const Case cases[] = {
        {"xdg data home", "/data/xdg", "/home/p", "/data/xdg/zombie-defense"},
        {"no xdg", std::nullopt, "/home/p", "/home/p/.local/share/zombie-defense"},
        {"empty xdg", "", "/home/p", "/home/p/.local/share/zombie-defense"},
        {"relative xdg", "relative/dir", "/home/p", "/home/p/.local/share/zombie-defense"},
        {"neither", std::nullopt, std::nullopt, fs::path()},
        {"empty home", std::nullopt, "", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with each pass of the loop, so every case starts from the original
        // environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // An empty path in the table stands for the current directory, which is known only at run
        // time.
        const fs::path expected = c.expected.empty() ? fs::current_path() : c.expected;
        EXPECT_EQ(DefaultDataFolder("zombie-defense"), expected);
    }
}

}  // namespace
}  // namespace engine
