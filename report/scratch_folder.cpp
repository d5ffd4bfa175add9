#include "scratch_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

scratch_folder::scratch_folder(std::string final_path)
    : final_(std::move(final_path)), scratch_(final_ + ".partial-" + std::to_string(::getpid())) {
  std::error_code ec;
  fs::remove_all(scratch_, ec);
  ok_ = fs::create_directories(scratch_, ec);
  if (!ok_) error_ = scratch_ + ": cannot be created: " + ec.message();
}

scratch_folder::~scratch_folder() {
  if (committed_) return;
  std::error_code ec;
  fs::remove_all(scratch_, ec);
}

bool scratch_folder::commit() {
  std::error_code ec;
  std::string old = final_ + ".old-" + std::to_string(::getpid());
  bool had_old = fs::exists(final_, ec);
  if (had_old) {
    fs::rename(final_, old, ec);
    if (ec) {
      error_ = final_ + ": the older report cannot be moved aside: " + ec.message();
      return false;
    }
  }
  fs::rename(scratch_, final_, ec);
  if (ec) {
    error_ = final_ + ": cannot be put in place: " + ec.message();
    if (had_old) fs::rename(old, final_, ec);
    return false;
  }
  committed_ = true;
  if (had_old) fs::remove_all(old, ec);
  return true;
}
