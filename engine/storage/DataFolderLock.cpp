/*
 * Takes the folder lock in one pass through the constructor and leaves the outcome in the state,
 * message and holder id. The state starts as Failed, so the early returns only fill in the
 * message. The descriptor stays open only when the lock is held, and the destructor closes it.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

DataFolderLock::DataFolderLock(fs::path folder) : m_file(folder / "data.lock") {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        m_message = "cannot create the data folder '" + folder.string() + "': " + ec.message();
        return;
    }
    // No O_TRUNC: the file may carry the current holder's id, which must survive a refused
    // attempt. O_CLOEXEC keeps an exec'd program from inheriting the descriptor and with it the
    // lock.
    m_fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_message = "cannot open the lock file '" + m_file.string() + "': " + std::strerror(errno);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = {};
            // One byte is held back as terminator: "4711\n" parses to 4711, while an empty file
            // leaves the id 0 and the message omits it.
            const ssize_t bytes = ::pread(m_fd, text, sizeof text - 1, 0);
            if (bytes > 0) {
                m_holderPid = std::strtol(text, nullptr, 10);
            }
            m_state = State::Busy;
            m_message = "the data folder '" + folder.string() + "' is in use by another process" +
                        (m_holderPid > 0 ? " (pid " + std::to_string(m_holderPid) + ")" : std::string()) +
                        "; close it or choose another folder";
        } else {
            m_message = "cannot lock '" + m_file.string() + "': " + std::strerror(error);
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_state = State::Held;
    // The holder's id, for the message a second process shows. Best effort: the lock is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock
    }
}

}  // namespace engine
