// Any bytes as a recording (--replay FILE): written to a file and read back through the
// recording reader, which reads each line through the limited JSON entry.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz-recording-" + std::to_string(::getpid()) + ".jsonl");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    (void)engine::Recording::load(file, error);
    return 0;
}
