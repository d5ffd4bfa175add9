// A folder of a test's own under the system's temporary folder, made the
// portable way (mkdtemp is POSIX only).
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace test_support {

// Makes and returns a new folder named prefix followed by a random number; a
// name already taken is passed over, so the folder is never one that exists.
inline std::filesystem::path make_scratch_folder(const std::string& prefix) {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path folder = base / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace test_support
