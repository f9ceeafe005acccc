// SPDX-License-Identifier: Apache-2.0

#include "hostile_sample.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "rosidl_runtime_cpp/message_initialization.hpp"
#include "wire/cdr_reader.hpp"
#include "wire/cdr_writer.hpp"
#include "wire/type_info.hpp"

namespace brinkwatch_fuzz
{
namespace
{

using rclcpp::wire::MessageMembers;

// Prints the message type's namespace and name with the reason, then aborts, so that libFuzzer
// counts the input as a crash and keeps it.
[[noreturn]] void fail(const MessageMembers & members, const std::string & what)
{
  std::fprintf(
    stderr, "%s::%s: %s\n", members.message_namespace_, members.message_name_, what.c_str());
  std::abort();
}

/// A message of a type known only by its introspection tables, initialised and finalised as the
/// runtime's generic readers do.
class DynamicMessage
{
public:
  // Allocates size_of_ raw bytes at max_align_t alignment and lets the type's own init_function
  // build the message in them; the destructor must free with the same alignment argument.
  explicit DynamicMessage(const MessageMembers & members)
  : members_(members),
    storage_(static_cast<unsigned char *>(
      ::operator new(members.size_of_, std::align_val_t(alignof(std::max_align_t)))))
  {
    members_.init_function(storage_, rosidl_runtime_cpp::MessageInitialization::ALL);
  }

  ~DynamicMessage()
  {
    // fini_function runs before the storage is freed, so that whatever the message's members own
    // is released first.
    members_.fini_function(storage_);
    ::operator delete(storage_, std::align_val_t(alignof(std::max_align_t)));
  }

  DynamicMessage(const DynamicMessage &) = delete;
  DynamicMessage & operator=(const DynamicMessage &) = delete;

  void * get() const
  {
    return storage_;
  }

private:
  // Held by reference, so the introspection tables must outlive every DynamicMessage built from
  // them.
  const MessageMembers & members_;
  unsigned char * storage_;
};

std::vector<uint8_t> encode(
  const MessageMembers & members,
  const void * message,
  const rclcpp::detail::RequestHeader * header)
{
  // The buffer is sized by serialized_size for this message, with or without a header, so that
  // serialize fills it exactly.
  std::vector<uint8_t> bytes(rclcpp::wire::serialized_size(members, message, header != nullptr));
  rclcpp::wire::serialize(members, message, header, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

void decode_hostile_sample(
  const rosidl_message_type_support_t * type_support,
  Framing framing,
  const uint8_t * data,
  size_t size)
{
  const MessageMembers & members = rclcpp::wire::introspection_members(type_support);
  rclcpp::detail::RequestHeader header;
  // Service framing hands the decoder a header to fill; topic framing passes null, so no header is
  // read or written.
  rclcpp::detail::RequestHeader * header_or_null = framing == Framing::kService ? &header : nullptr;

  // A copy of exactly the given length, so that AddressSanitizer sees a read past its end.
  const std::vector<uint8_t> sample(data, data + size);
  DynamicMessage received(members);
  std::string error;
  if (!rclcpp::wire::deserialize(
        members, sample.data(), sample.size(), received.get(), header_or_null, error)) {
    // A refusal with an empty reason is treated as a broken decoder promise, not as a rejected
    // input.
    if (error.empty()) {
      fail(members, "a refused sample without a reason");
    }
    return;
  }

  // The accepted message is encoded, then decoded into a fresh message and a fresh header, so that
  // nothing left over from the first decode can hide a difference.
  const std::vector<uint8_t> first = encode(members, received.get(), header_or_null);
  DynamicMessage again(members);
  rclcpp::detail::RequestHeader header_again;
  if (!rclcpp::wire::deserialize(
        members,
        first.data(),
        first.size(),
        again.get(),
        header_or_null != nullptr ? &header_again : nullptr,
        error)) {
    fail(members, "its own encoding of an accepted sample is refused: " + error);
  }
  // Equal bytes from the two encodings stand for equal messages, since the generic message has no
  // comparison of its own.
  if (encode(members, again.get(), header_or_null != nullptr ? &header_again : nullptr) != first) {
    fail(members, "an accepted sample does not survive encoding and decoding unchanged");
  }
}

void decode_hostile_sample_of_one_of(
  std::initializer_list<const rosidl_message_type_support_t *> type_supports,
  Framing framing,
  const uint8_t * data,
  size_t size)
{
  // An empty input has no selector byte, so there is nothing to decode.
  if (size == 0) {
    return;
  }
  // The first byte picks the type modulo the list's length: with three types and a first byte of
  // 7, 7 % 3 = 1 picks the second; the remaining size - 1 bytes are the sample.
  const auto * type_support = type_supports.begin()[data[0] % type_supports.size()];
  decode_hostile_sample(type_support, framing, data + 1, size - 1);
}

}  // namespace brinkwatch_fuzz
