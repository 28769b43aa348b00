#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Value of the `type` column. Written to player files: never renumber.
enum class ValueType : int { Int = 1, Float = 2, Text = 3 };

// How long a statement waits for another connection's lock before failing. Only another process
// using the same file takes locks, and the main thread must not stall for long.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, value)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Resets a cached statement when the call that uses it ends, so that no statement keeps a read
// transaction open (which would stop checkpoints and let the log grow) or holds bound pointers.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// Binds as a length-delimited byte string: no terminator needed, embedded NULs kept.
// SQLITE_STATIC is safe because StatementUse clears the binding before the call returns.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Describe(sqlite3* db, int code) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return message + " (code " + std::to_string(code) + ")";
}

// Runs a one-off statement without parameters and returns its first column of its first row
// ("" when it returns no row). Returns the SQLite result code.
int RunOnce(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        if (firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        // Drain the remaining rows (quick_check may return several).
        while (code == SQLITE_ROW) {
            code = sqlite3_step(raw);
        }
    }
    sqlite3_finalize(raw);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Errors that say the file itself is unusable, as opposed to the place or the moment (locks,
// I/O errors, a full disk), where moving the player's file aside would not help.
bool IsFileFault(int code, const fs::path& file) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        case SQLITE_CANTOPEN: {
            std::error_code ec;
            return fs::exists(file, ec);
        }
        default:
            return false;
    }
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// A name for the aside copy that is free for the file and both companions; empty when even
// the counter runs out (the folder is then not one the store should keep writing to).
fs::path FreeAsideName(const fs::path& file) {
    constexpr int kMaxCounter = 1000;
    const std::string base = ".corrupt-" + LocalTimestamp();
    for (int counter = 0; counter <= kMaxCounter; ++counter) {
        fs::path candidate = WithSuffix(file, counter == 0 ? base : base + "-" + std::to_string(counter));
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !fs::exists(WithSuffix(candidate, "-wal"), ec) &&
            !fs::exists(WithSuffix(candidate, "-shm"), ec)) {
            return candidate;
        }
    }
    return {};
}

// Renames the file and its -wal / -shm companions. A companion that cannot follow is deleted:
// a log left next to a fresh database would be replayed into it.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) {
            continue;
        }
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            log::Warning("Preference store: could not move '{}' aside ({}); deleting it", companion.string(),
                         ec.message());
            fs::remove(companion, ec);
        }
    }
    return true;
}

// A URI that opens the file as one nobody changes while it is open: no locks, no log, no
// shared memory. Bytes outside the unreserved set are percent-encoded.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(fs::path file) : m_path(std::move(file)) {
    std::error_code ec;
    const fs::path folder = m_path.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
    }
    if (ec) {
        OpenInMemory("cannot create folder '" + folder.string() + "': " + ec.message());
        return;
    }

    std::string reason;
    OpenOutcome first = OpenFile(reason);
    if (first == OpenOutcome::ReadOnly) {
        first = OpenReadOnlyCopy(reason);
    }
    if (first == OpenOutcome::Opened) {
        return;
    }
    if (first == OpenOutcome::Unavailable) {
        OpenInMemory(reason);
        return;
    }

    const fs::path aside = FreeAsideName(m_path);
    std::string moveError = "no free name";
    if (aside.empty() || !MoveAside(m_path, aside, moveError)) {
        OpenInMemory(reason + "; moving it aside to '" + aside.string() + "' failed: " + moveError);
        return;
    }
    std::string freshReason;
    if (OpenFile(freshReason) != OpenOutcome::Opened) {
        OpenInMemory(reason + "; moved it aside to '" + aside.string() +
                     "' but a fresh store cannot be created: " + freshReason);
        return;
    }
    log::Error("Preference store '{}' is unusable ({}); moved it aside to '{}' and created a fresh store",
               m_path.string(), reason, aside.string());
}

PreferenceStore::~PreferenceStore() {
    Close();
}

PreferenceStore::OpenOutcome PreferenceStore::OpenFile(std::string& reason) {
    int code = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& what, int failedCode) {
        reason = what + ": " + Describe(m_db, failedCode);
        const bool fileFault = IsFileFault(failedCode, m_path);
        Close();
        return fileFault ? OpenOutcome::FileUnusable : OpenOutcome::Unavailable;
    };
    if (code != SQLITE_OK) {
        return fail("cannot open", code);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must leave it and its -wal byte for byte as
    // found: no checkpoint on close, which also keeps SQLite from deleting the -wal.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to read-only when the file is write-protected; every set would fail, but
    // the player's values are still there to be read.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        Close();
        return OpenOutcome::ReadOnly;
    }

    // Read-only checks first. This first statement reads the header: garbage bytes fail here
    // with SQLITE_NOTADB.
    std::string check;
    if ((code = RunOnce(m_db, "PRAGMA quick_check", &check)) != SQLITE_OK) {
        return fail("cannot read it", code);
    }
    if (check != "ok") {
        for (char& c : check) {
            c = c == '\n' ? ' ' : c;  // quick_check reports one problem per line
        }
        reason = "integrity check failed: " + check;
        Close();
        return OpenOutcome::FileUnusable;
    }
    // Creates the table only when missing, so a foreign one is rejected unchanged.
    if ((code = Prepare(reason)) != SQLITE_OK) {
        // SQLITE_ERROR here means a database of another shape under our name (no key column,
        // key not unique, ...): as useless to the game as a broken one.
        const bool fileFault = (code & 0xff) == SQLITE_ERROR || IsFileFault(code, m_path);
        Close();
        return fileFault ? OpenOutcome::FileUnusable : OpenOutcome::Unavailable;
    }

    std::string mode;
    if ((code = RunOnce(m_db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        return fail("cannot select the write-ahead log", code);
    }
    // Durability: in WAL mode a commit is in the log (and so in the OS page cache) before the
    // set returns, which a killed process cannot undo. synchronous=NORMAL skips the fsync per
    // commit, so a power cut may lose the last sets since the previous checkpoint, never the
    // file's consistency; Save() syncs. FULL costs about six times as much per set.
    // Without WAL (a file system without shared memory) only FULL keeps that promise.
    const char* synchronous = mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if (mode != "wal") {
        log::Warning(
            "Preference store '{}': write-ahead log unavailable (journal mode '{}'); syncing every set",
            m_path.string(), mode);
    }
    if ((code = RunOnce(m_db, synchronous, nullptr)) != SQLITE_OK) {
        return fail("cannot set synchronous mode", code);
    }
    // Ours now: a clean close checkpoints and removes the log again.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    m_persistent = true;
    return OpenOutcome::Opened;
}

PreferenceStore::OpenOutcome PreferenceStore::OpenReadOnlyCopy(std::string& reason) {
    sqlite3* source = nullptr;
    auto closeSource = [&source] {
        sqlite3_close_v2(source);
        source = nullptr;
    };
    auto openSource = [&](const std::string& name, int extraFlags) {
        closeSource();
        int code = sqlite3_open_v2(name.c_str(), &source, SQLITE_OPEN_READONLY | extraFlags, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(source, 1);
            sqlite3_busy_timeout(source, kBusyTimeoutMs);
        }
        return code;
    };
    std::string check;
    int code = openSource(m_path.string(), 0);
    if (code == SQLITE_OK) {
        code = RunOnce(source, "PRAGMA quick_check", &check);
    }
    // A write-ahead-log store in a folder that cannot be written either: SQLite cannot create
    // the shared-memory file it reads through. With no log beside it the file alone is the whole
    // store, so it can be read as an unchanging file.
    std::error_code ec;
    const int primary = code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) &&
        !fs::exists(WithSuffix(m_path, "-wal"), ec)) {
        code = openSource(ImmutableUri(m_path), SQLITE_OPEN_URI);
        if (code == SQLITE_OK) {
            code = RunOnce(source, "PRAGMA quick_check", &check);
        }
    }
    auto fail = [&](const std::string& what, int failedCode) {
        reason = "read-only; " + what + ": " + Describe(source, failedCode);
        // Only the bytes condemn a file here: a read-only place that cannot be opened right now
        // (a log that needs shared memory in an unwritable folder) keeps it where it is.
        const int faultCode = failedCode & 0xff;
        const bool fileFault =
            faultCode == SQLITE_NOTADB || faultCode == SQLITE_CORRUPT || faultCode == SQLITE_FORMAT;
        closeSource();
        return fileFault ? OpenOutcome::FileUnusable : OpenOutcome::Unavailable;
    };
    if (code != SQLITE_OK) {
        return fail("cannot read it", code);
    }
    if (check != "ok") {
        for (char& c : check) {
            c = c == '\n' ? ' ' : c;
        }
        reason = "read-only; integrity check failed: " + check;
        closeSource();
        return OpenOutcome::FileUnusable;
    }

    // The whole file into memory: reads see what is stored, sets change only the copy.
    if ((code = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) !=
        SQLITE_OK) {
        reason = "cannot open memory: " + Describe(m_db, code);
        Close();
        closeSource();
        return OpenOutcome::Unavailable;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source, "main");
    if (backup == nullptr) {
        reason = "read-only; cannot copy it: " + Describe(m_db, sqlite3_errcode(m_db));
        Close();
        closeSource();
        return OpenOutcome::Unavailable;
    }
    sqlite3_backup_step(backup, -1);
    code = sqlite3_backup_finish(backup);
    if (code != SQLITE_OK) {
        Close();
        return fail("cannot copy it", code);
    }
    closeSource();
    if ((code = Prepare(reason)) != SQLITE_OK) {
        const bool fileFault = (code & 0xff) == SQLITE_ERROR || (code & 0xff) == SQLITE_CORRUPT;
        reason = "read-only; " + reason;
        Close();
        return fileFault ? OpenOutcome::FileUnusable : OpenOutcome::Unavailable;
    }
    m_persistent = false;
    m_readOnly = true;
    m_notSaving = "the save file '" + m_path.string() + "' is read-only";
    log::Warning(
        "Preference store '{}' is read-only: playing on with its values, but progress will not be saved",
        m_path.string());
    return OpenOutcome::Opened;
}

PreferenceStore::PreferenceStore(InMemory) : m_path(":memory:") {
    OpenInMemory("");
}

void PreferenceStore::OpenInMemory(const std::string& why) {
    if (!why.empty()) {
        log::Error(
            "Preference store '{}' cannot be used ({}); keeping preferences in memory for this session",
            m_path.string(), why);
    }
    m_persistent = false;
    m_notSaving = why.empty() ? "" : "the save file '" + m_path.string() + "' cannot be used";
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        log::Error("Preference store: in-memory fallback failed ({}); preferences read as defaults",
                   Describe(m_db, sqlite3_errcode(m_db)));
        Close();
        return;
    }
    sqlite3_extended_result_codes(m_db, 1);
    std::string reason;
    if (Prepare(reason) != SQLITE_OK) {
        log::Error("Preference store: in-memory fallback failed ({}); preferences read as defaults", reason);
        Close();
    }
}

int PreferenceStore::Prepare(std::string& reason) {
    int code = RunOnce(m_db, kCreateTable, nullptr);
    if (code != SQLITE_OK) {
        reason = "cannot create the prefs table: " + Describe(m_db, code);
        return code;
    }
    struct Entry {
        Statement* statement;
        const char* sql;
    };
    for (const Entry& entry : {Entry{&m_select, kSelect}, Entry{&m_upsert, kUpsert},
                               Entry{&m_delete, kDelete}, Entry{&m_deleteAll, kDeleteAll}}) {
        sqlite3_stmt* raw = nullptr;
        // Persistent: these statements live as long as the store.
        code = sqlite3_prepare_v3(m_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (code != SQLITE_OK) {
            reason = "unexpected prefs table: " + Describe(m_db, code);
            sqlite3_finalize(raw);
            return code;
        }
        entry.statement->reset(raw);
    }
    return SQLITE_OK;
}

void PreferenceStore::Close() {
    m_cache.clear();
    m_select.reset();
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

const PreferenceStore::Cached* PreferenceStore::Lookup(std::string_view key) const {
    if (const auto it = m_cache.find(key); it != m_cache.end())
        return &it->second;
    if (!m_select)
        return nullptr;
    sqlite3_stmt* s = m_select.get();
    StatementUse use(s);
    BindText(s, 1, key);
    Cached value;
    const int code = sqlite3_step(s);
    if (code == SQLITE_ROW) {
        value.present = true;
        value.type = sqlite3_column_int(s, 0);
        value.columnType = sqlite3_column_type(s, 1);
        if (value.columnType == SQLITE_INTEGER) {
            value.integer = sqlite3_column_int64(s, 1);
        } else if (value.columnType == SQLITE_FLOAT) {
            value.real = sqlite3_column_double(s, 1);
        } else if (value.columnType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const int bytes = sqlite3_column_bytes(s, 1);
            if (text != nullptr)
                value.text.assign(text, static_cast<size_t>(bytes));
        }
    } else if (code != SQLITE_DONE) {
        return nullptr;
    }
    return &m_cache.emplace(std::string(key), std::move(value)).first->second;
}

void PreferenceStore::Remember(std::string_view key, bool written, Cached value) {
    if (!written) {
        m_cache.erase(std::string(key));  // the file's value is read again next time
        return;
    }
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        m_cache.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    const Cached* c = Lookup(key);
    if (c == nullptr || !c->present || c->type != static_cast<int>(ValueType::Int) ||
        c->columnType != SQLITE_INTEGER) {
        return def;
    }
    if (c->integer < std::numeric_limits<int>::min() || c->integer > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(c->integer);
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const Cached* c = Lookup(key);
    if (c == nullptr || !c->present || c->type != static_cast<int>(ValueType::Float) ||
        c->columnType != SQLITE_FLOAT) {
        return def;
    }
    // Stored as the float widened to double, so narrowing gives the same float back.
    return static_cast<float>(c->real);
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) const {
    const Cached* c = Lookup(key);
    if (c == nullptr || !c->present || c->type != static_cast<int>(ValueType::Text) ||
        c->columnType != SQLITE_TEXT) {
        return def;
    }
    return c->text;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    const Cached* c = Lookup(key);
    return c != nullptr && c->present;
}

bool PreferenceStore::Write(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    // Autocommit: the statement is its own transaction, committed when step returns DONE.
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) {
        log::Error("Preference store '{}': {} '{}' failed: {}", m_path.string(), action, key,
                   Describe(m_db, code));
        ++m_failedWrites;
        return false;
    }
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    if (!m_upsert) {
        return false;
    }
    sqlite3_stmt* s = m_upsert.get();
    StatementUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
    sqlite3_bind_int64(s, 3, value);
    const bool written = Write(s, "setting", key);
    Remember(key, written, Cached{true, static_cast<int>(ValueType::Int), SQLITE_INTEGER, value, 0, {}});
    return written;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!m_upsert) {
        return false;
    }
    if (std::isnan(value)) {
        log::Error("Preference store '{}': setting '{}' refused: the value is not a number", m_path.string(),
                   key);
        return false;
    }
    sqlite3_stmt* s = m_upsert.get();
    StatementUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
    sqlite3_bind_double(s, 3, static_cast<double>(value));
    const bool written = Write(s, "setting", key);
    Remember(
        key, written,
        Cached{true, static_cast<int>(ValueType::Float), SQLITE_FLOAT, 0, static_cast<double>(value), {}});
    return written;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!m_upsert) {
        return false;
    }
    sqlite3_stmt* s = m_upsert.get();
    StatementUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Text));
    BindText(s, 3, value);
    const bool written = Write(s, "setting", key);
    Remember(key, written,
             Cached{true, static_cast<int>(ValueType::Text), SQLITE_TEXT, 0, 0, std::string(value)});
    return written;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!m_delete) {
        return false;
    }
    sqlite3_stmt* s = m_delete.get();
    StatementUse use(s);
    BindText(s, 1, key);
    const bool written = Write(s, "deleting", key);
    Remember(key, written, Cached{});
    return written;
}

bool PreferenceStore::DeleteAll() {
    if (!m_deleteAll) {
        return false;
    }
    m_cache.clear();
    StatementUse use(m_deleteAll.get());
    const int code = sqlite3_step(m_deleteAll.get());
    if (code != SQLITE_DONE) {
        log::Error("Preference store '{}': deleting all keys failed: {}", m_path.string(),
                   Describe(m_db, code));
        ++m_failedWrites;
        return false;
    }
    return true;
}

bool PreferenceStore::Save() {
    if (m_db == nullptr) {
        return false;
    }
    if (!m_persistent) {
        return true;  // nothing to checkpoint in memory
    }
    int logFrames = 0;
    int checkpointed = 0;
    const int code =
        sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (code != SQLITE_OK) {
        log::Error("Preference store '{}': checkpoint failed: {}", m_path.string(), Describe(m_db, code));
        ++m_failedWrites;
        return false;
    }
    return true;
}

fs::path DefaultDataFolder(const std::string& appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const fs::path base(xdg);
        if (base.is_absolute()) {
            return base / appName;
        }
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / appName;
    }
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? fs::path(".") : current;
}

}  // namespace engine
