#pragma once
// A phone build carries its assets inside the APK, where only SDL's file API can read them (a
// path relative to the APK's assets folder), and the engine's resource lookup needs real folders.
// So the first start after an install or update copies them out, file by file as listed in the
// packed "asset-manifest.txt" ("<bytes> <path>" lines), into the app's own storage, which then
// serves as the asset root. On the desktop the same code reads a packed folder by its path.
#include <filesystem>
#include <string>

namespace engine {

// Copies every file of the manifest under `packedRoot` ("" for the APK's assets, else a folder
// path ending in "/") into `target`, skipping files already there with the listed size. False,
// with the reason, when the manifest is missing or malformed, a listed path would leave `target`,
// or a file cannot be read or written.
bool unpackAssets(const std::string& packedRoot, const std::filesystem::path& target, std::string& error);

}  // namespace engine
