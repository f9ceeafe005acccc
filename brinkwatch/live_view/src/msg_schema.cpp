// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_live_view/msg_schema.hpp"

#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ament_index_cpp/get_package_share_directory.hpp"
#include "rclcpp/typesupport_helpers.hpp"

namespace live_view
{

namespace
{
// Field types that name no message.
const std::set<std::string> kPrimitives{
  "bool",
  "byte",
  "char",
  "float32",
  "float64",
  "int8",
  "uint8",
  "int16",
  "uint16",
  "int32",
  "uint32",
  "int64",
  "uint64",
  "string",
  "wstring"};

// A type may use only so many others; a cycle or a huge graph of installed files ends here.
constexpr std::size_t kMaxTypes = 256;

/// "pkg/msg/Type" from a field type as written in a `.msg` file of package `package`: "Type",
/// "pkg/Type" or "pkg/msg/Type", with any array or bound suffix; empty for a primitive.
std::string message_type(std::string field_type, const std::string & package)
{
  const auto bracket = field_type.find_first_of("[<");
  if (bracket != std::string::npos) {
    field_type.erase(bracket);
  }
  if (field_type.empty() || kPrimitives.count(field_type) != 0) {
    return "";
  }
  const auto slash = field_type.find('/');
  if (slash == std::string::npos) {
    // ROS 1's bare Header is std_msgs' still.
    return field_type == "Header" ? "std_msgs/msg/Header" : package + "/msg/" + field_type;
  }
  if (field_type.find('/', slash + 1) != std::string::npos) {
    return field_type;
  }
  return field_type.substr(0, slash) + "/msg/" + field_type.substr(slash + 1);
}

/// The message types the fields of `text` use, in order of appearance.
std::vector<std::string> used_types(const std::string & text, const std::string & package)
{
  std::vector<std::string> types;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first.empty() || first[0] == '#') {
      continue;
    }
    if (auto type = message_type(first, package); !type.empty()) {
      types.push_back(type);
    }
  }
  return types;
}

/// "pkg/Type" of "pkg/msg/Type": the name the fields of ROS 2 `.msg` files use, which Foxglove's
/// parser matches the MSG lines against.
std::string resource_name(const std::string & type)
{
  const auto first = type.find('/');
  const auto last = type.rfind('/');
  return first == last ? type : type.substr(0, first) + type.substr(last);
}

std::string trimmed(std::string text)
{
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}
}  // namespace

std::optional<std::string> installed_msg(const std::string & type)
{
  std::string package;
  std::string name;
  std::string share;
  try {
    // Only identifiers reach the path: a name from the wire cannot lead out of the package.
    std::tie(package, std::ignore, name) = rclcpp::extract_type_identifier(type);
    share = ament_index_cpp::get_package_share_directory(package);
  } catch (const std::exception &) {
    return std::nullopt;
  }
  std::ifstream file(share + "/msg/" + name + ".msg");
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<std::string> ros2msg_schema(const std::string & type, const MsgSource & source)
{
  const auto root = source(type);
  if (!root) {
    return std::nullopt;
  }
  std::string schema = trimmed(*root);
  std::set<std::string> seen{type};
  // Depth first, in order of appearance: a stack of the types still to visit, reversed.
  auto package_of = [](const std::string & t) { return t.substr(0, t.find('/')); };
  std::vector<std::string> pending = used_types(*root, package_of(type));
  std::vector<std::string> stack(pending.rbegin(), pending.rend());
  while (!stack.empty()) {
    const std::string next = stack.back();
    stack.pop_back();
    if (!seen.insert(next).second) {
      continue;
    }
    if (seen.size() > kMaxTypes) {
      return std::nullopt;
    }
    const auto text = source(next);
    if (!text) {
      return std::nullopt;
    }
    schema += "\n" + std::string(80, '=') + "\nMSG: " + resource_name(next) + "\n" + trimmed(*text);
    const auto uses = used_types(*text, package_of(next));
    stack.insert(stack.end(), uses.rbegin(), uses.rend());
  }
  return schema + "\n";
}

}  // namespace live_view
