// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// ROS_DOMAIN_ID and ROS_LOCALHOST_ONLY are read as rcl reads them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "rclcpp/detail/domain_participant.hpp"

namespace
{

/// Sets an environment variable for the scope and restores the previous value afterwards.
class ScopedEnv
{
public:
  // A null `value` unsets the variable. The old value is copied into a string because the pointer
  // from `getenv` may not survive the following `setenv`.
  ScopedEnv(const char * name, const char * value) : name_(name)
  {
    if (const char * old = std::getenv(name)) {
      old_ = old;
    }
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv()
  {
    // A variable that was unset before is unset again rather than left set to an empty string.
    old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_);
  }

private:
  const char * name_;
  std::optional<std::string> old_;
};

// The cases show that the base follows the prefix ("0x10" is 16, "010" is 8) and that digits
// before trailing junk still count ("5abc" is 5). Unset and empty both mean domain 0.
TEST(Environment, DomainIdIsParsedLikeRcl)
{
  struct Case
  {
    const char * value;
    uint32_t expected;
  };
  const Case cases[] = {
    {nullptr, 0},
    {"", 0},
    {"5", 5},
    {"0x10", 16},
    {"010", 8},
    {"5abc", 5},
    {"232", 232},
  };
  for (const Case & c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    ScopedEnv env("ROS_DOMAIN_ID", c.value);
    EXPECT_EQ(rclcpp::detail::participant_settings_from_environment().domain_id, c.expected);
  }
  // Each of these values, which have no leading digit or do not fit, is refused with
  // `runtime_error` rather than mapped to some domain.
  for (const char * bad : {"abc", "99999999999999999999", "4294967295"}) {
    SCOPED_TRACE(bad);
    ScopedEnv env("ROS_DOMAIN_ID", bad);
    EXPECT_THROW(rclcpp::detail::participant_settings_from_environment(), std::runtime_error);
  }
}

TEST(Environment, LocalhostOnlyNeedsExactlyOne)
{
  // Only the exact string "1" turns localhost-only on; "11", "true", "0", empty and unset all
  // leave it off.
  const std::pair<const char *, bool> cases[] = {
    {nullptr, false}, {"", false}, {"1", true}, {"0", false}, {"true", false}, {"11", false}};
  for (const auto & [value, expected] : cases) {
    SCOPED_TRACE(value ? value : "(unset)");
    ScopedEnv env("ROS_LOCALHOST_ONLY", value);
    EXPECT_EQ(rclcpp::detail::participant_settings_from_environment().localhost_only, expected);
  }
}

}  // namespace
