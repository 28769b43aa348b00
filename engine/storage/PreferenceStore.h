#pragma once
// Player preferences: int, float and text values by key in one SQLite file.
//
// Rules the game relies on:
// - A set is committed before it returns (true) or logged and reported as failed (false).
// - A value read with another type than it was stored with reads as the caller's default.
// - A bad store file never stops the game: it is moved aside and a fresh store takes its place.
//   Only a file that is not a database or fails its integrity check is bad: a sound file that
//   cannot be written (write-protected) is read, and play goes on with changes kept in memory.
//
// - Reads after the first of a key come from memory (the game reads its totals and currencies
//   every frame, and each SQLite read takes a file lock). The file has one writer, this store:
//   the game refuses to run twice on one data folder, so nothing changes the file behind it.
//
// Main thread only: the cached statements and values are shared by every call.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    // Opens `file`, or creates it and its parent folders. Never throws on a bad file:
    // - a file that cannot be opened, is not a database, fails `PRAGMA quick_check` or has a foreign
    //   `prefs` table is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time; "-1", "-2", ...
    //   appended when taken), its -wal and -shm files follow it, and a fresh store is created;
    // - a sound file that cannot be written (write-protected, read-only file system) is copied
    //   into memory: its values read as stored, changes last until the process ends, and one
    //   warning says that progress will not be saved (IsReadOnly() is true);
    // - when no store can be created at that place (unwritable folder, file locked by another
    //   process, I/O error), the store lives in memory for this session (IsPersistent() is false).
    // The first and last cases log an error naming the paths involved.
    explicit PreferenceStore(std::filesystem::path file);
    // A store that lives in memory only (tests, throw-away runs).
    struct InMemory {};
    explicit PreferenceStore(InMemory);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;

    // Reads return `def` when the key is missing, holds another type, or the read fails.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;
    // True for a key holding a value of any type.
    bool HasKey(std::string_view key) const;

    // Each set replaces the key's value and type in its own committed transaction. Returns false
    // (and logs the key and SQLite's message) when the write did not commit; the previous value
    // is then unchanged. Keys and text are arbitrary bytes, embedded NULs included.
    bool SetInt(std::string_view key, int value);
    // NaN is refused (SQLite would store it as NULL); infinities are kept.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // True once committed, whether or not the key existed.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Copies the write-ahead log into the database file and truncates the log, with a sync of
    // both. Sets are already safe against the process being killed without it; call it at
    // natural pauses (level end, application pause) to make them safe against power loss too.
    bool Save();

    // The file this store was asked to use (also when it fell back to memory).
    const std::filesystem::path& Path() const { return m_path; }
    // False when the store fell back to memory: values last until the process ends.
    bool IsPersistent() const { return m_persistent; }
    // True when the file was sound but write-protected: its values were read into memory.
    bool IsReadOnly() const { return m_readOnly; }
    // Why changes do not reach the file ("" while they do), in words for the player.
    const std::string& NotSavingReason() const { return m_notSaving; }
    // Writes (sets, deletions, checkpoints) that did not commit since the store opened: a full
    // disk or a failing device. Refused values (NaN) are not counted.
    int FailedWrites() const { return m_failedWrites; }

private:
    enum class OpenOutcome { Opened, FileUnusable, Unavailable, ReadOnly };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // What the file holds for one key, as last read or written.
    struct Cached {
        bool present = false;
        int type = 0;        // the `type` column
        int columnType = 0;  // SQLite's type of the `value` column
        std::int64_t integer = 0;
        double real = 0;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // The key's value, read from the file on first use; null when the read failed (not kept, so
    // the next call tries again).
    const Cached* Lookup(std::string_view key) const;
    // After a write: keeps what the file now holds, or forgets the key when the write failed.
    void Remember(std::string_view key, bool written, Cached value);

    OpenOutcome OpenFile(std::string& reason);
    OpenOutcome OpenReadOnlyCopy(std::string& reason);
    void OpenInMemory(const std::string& why);
    int Prepare(std::string& reason);  // SQLite result code
    void Close();
    bool Write(sqlite3_stmt* statement, std::string_view action, std::string_view key);

    std::filesystem::path m_path;
    bool m_persistent = false;
    bool m_readOnly = false;
    std::string m_notSaving;
    int m_failedWrites = 0;
    sqlite3* m_db = nullptr;
    Statement m_select;     // type, value of one key
    Statement m_upsert;     // key, type, value
    Statement m_delete;     // one key
    Statement m_deleteAll;  // every key
    mutable std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> m_cache;
};

// Folder for the game's persistent files: $XDG_DATA_HOME/<appName>, else
// $HOME/.local/share/<appName>, else the current directory. A relative $XDG_DATA_HOME is ignored,
// as the XDG base-directory rules ask. The folder is not created here.
std::filesystem::path DefaultDataFolder(const std::string& appName);

}  // namespace engine
