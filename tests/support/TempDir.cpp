/*
 * Creates a uniquely named folder and ties its life to the object.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-test-XXXXXX").string();
    // mkdtemp rewrites the X's in place, hence the mutable string; on failure the path stays empty
    // and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        m_path = made;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
