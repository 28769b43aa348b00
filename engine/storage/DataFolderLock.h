#pragma once
// One process per data folder: an exclusive advisory lock (flock) on a lock file inside it, held
// for as long as this object lives. Two processes writing one store would each overwrite the
// other's values; the second one is told so before it opens anything.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class State {
        Held,    // this process owns the folder
        Busy,    // another process holds the lock
        Failed,  // no lock could be taken (folder or file cannot be created, no flock there)
    };

    // Creates the folder when missing and tries the lock once, without waiting.
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return m_state; }
    // The lock file ("<folder>/data.lock").
    const std::filesystem::path& file() const { return m_file; }
    // When Busy: the holder's process id as it wrote it into the file, 0 when unknown.
    long holderPid() const { return m_holderPid; }
    // When Busy or Failed: what happened, in words naming the folder.
    const std::string& message() const { return m_message; }

private:
    std::filesystem::path m_file;
    int m_fd = -1;
    State m_state = State::Failed;
    long m_holderPid = 0;
    std::string m_message;
};

}  // namespace engine
