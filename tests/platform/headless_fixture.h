#pragma once
// Every test gets a fresh headless backend, installed for the test's duration.
#include <gtest/gtest.h>

#include "framework.h"
#include "headless_backend.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_backend(&backend_); }
  void TearDown() override {
    AfxSetMainWnd(nullptr);
    platform::set_backend(nullptr);
  }

  // Dispatches queued messages until the queue is empty; returns how many.
  int pump_all() {
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      ++n;
    }
    return n;
  }

  platform::HeadlessBackend backend_;
};
