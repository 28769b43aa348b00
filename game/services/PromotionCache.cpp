/*
 * Decides where creatives are cached on disk, and reads and writes those files. Paths start from
 * DataFolder, and an empty result there makes both path functions return none, which turns caching
 * off. ImageCachePath and VideoCachePath check the package name and then the resolved path.
 * WriteCacheFile checks the path again, since links on disk may have changed in between. Failures
 * to read or write are returned as text in `error` for the caller to log or drop.
 */
#include "game/services/PromotionCache.h"

#include <fstream>
#include <system_error>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game::promo {

namespace fs = std::filesystem;

fs::path DataFolder() {
    // The store subsystem is looked for before engine::Prefs() is called, so asking without an
    // engine or a store gives an empty path.
    if (!engine::Engine::HasCurrent() ||
        engine::Engine::Current().GetSubsystem<engine::StoreSubsystem>() == nullptr)
        return {};
    const engine::PreferenceStore& store = engine::Prefs();
    if (!store.IsPersistent() || store.IsReadOnly())
        return {};
    return store.Path().parent_path();
}

fs::path ImageFolder(const fs::path& data) {
    return data / "AppPromotion" / "Image";
}

fs::path VideoFolder(const fs::path& data) {
    return data / "AppPromotion" / "Video";
}

bool IsInsideFolder(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    // Comparing the parent catches a path or link that leads out of the folder. Comparing the file
    // name catches a link to a neighbour: if `a` links to `b` in the same folder, the parent
    // matches but the name is `b`, so it is refused.
    return resolved.parent_path() == base && resolved.filename() == file.filename();
}

namespace {

std::optional<fs::path> CachePath(const fs::path& folder, const PromotionConfig& config,
                                  const std::string& name) {
    if (!IsSafePackageName(config.PackageName)) {
        engine::log::Warning("promotion cache: unsafe PackageName, creative not cached");
        return std::nullopt;
    }
    fs::path file = folder / name;
    if (!IsInsideFolder(folder, file)) {
        engine::log::Warning("promotion cache: {} leaves {}, creative not cached", file.string(),
                             folder.string());
        return std::nullopt;
    }
    return file;
}

}  // namespace

std::optional<fs::path> ImageCachePath(const fs::path& data, const PromotionConfig& config) {
    if (data.empty())
        return std::nullopt;
    // The Id is part of the image name, so package `a.b` with Id 7 gives `a.b7`. Video names carry
    // no Id, so entries of one package share a single video file.
    return CachePath(ImageFolder(data), config, config.PackageName + std::to_string(config.Id));
}

std::optional<fs::path> VideoCachePath(const fs::path& data, const PromotionConfig& config) {
    if (data.empty())
        return std::nullopt;
    return CachePath(VideoFolder(data), config, config.PackageName + ".mp4");
}

std::optional<std::vector<std::uint8_t>> ReadCacheFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    // symlink_status looks at the link itself, where status would report the file it points to.
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status)) {
        error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    // The size is tested before the buffer is allocated, so an oversized file costs no memory.
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxCreativeBytes) {
        error = file.string() + (ec ? " has no size" : " is larger than the creative limit");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return bytes;
}

bool WriteCacheFile(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!fs::is_directory(folder, ec))
        fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Checked once the folder exists, so that its real location, links included, is what gets
    // compared.
    if (!IsInsideFolder(folder, file)) {
        error = file.string() + " leaves " + folder.string();
        return false;
    }
    // A name of our own (not a network one) beside the target, so the rename stays in one folder.
    const fs::path temp = folder / (".part-" + file.filename().string());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they reach the disk; flushing here makes such a
        // failure visible to the test below, before the old file is replaced. The enclosing block
        // then closes the stream ahead of the rename.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites `ec`.
        error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool IsStillImage(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes.size() >= sizeof(kPng) && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
        return true;
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

}  // namespace game::promo
