// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/cdr_reader.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "rosidl_typesupport_introspection_cpp/field_types.hpp"
#include "wire/cdr_writer.hpp"

namespace rclcpp
{
namespace wire
{

namespace ts = rosidl_typesupport_introspection_cpp;

namespace
{

// This type keeps decoding errors apart from other exceptions, so deserialize can report them
// without a prefix.
class MalformedSample : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// Each element's bytes are reversed: stored 01 02 03 04, a 4-byte element becomes 04 03 02 01.
void swap_in_place(uint8_t * data, size_t esize, size_t count)
{
  for (size_t i = 0; i < count; ++i, data += esize) {
    std::reverse(data, data + esize);
  }
}

// The decoder walks members in declaration order through body_, and position_ only grows.
// Alignment is measured from the start of body_, which comes after the encapsulation header.
class Decoder
{
public:
  Decoder(const uint8_t * body, size_t size, bool swap) : body_(body), size_(size), swap_(swap)
  {
  }

  void message(const MessageMembers & members, uint8_t * base)
  {
    for (uint32_t i = 0; i < members.member_count_; ++i) {
      // Each field is decoded in place at its offset_ within the message storage.
      member(members.members_[i], base + members.members_[i].offset_);
    }
  }

  // Reads bytes as they are, with no alignment and no byte swap.
  void raw(void * out, size_t n)
  {
    need(n);
    std::memcpy(out, body_ + position_, n);
    position_ += n;
  }

private:
  void member(const MessageMember & m, uint8_t * field)
  {
    if (!m.is_array_) {
      single(m, field);
      return;
    }
    // Fixed arrays carry no length prefix, while sequences, bounded or not, start with a uint32
    // count.
    if (!is_sequence(m)) {
      fixed_array(m, field);
      return;
    }
    const uint32_t count = read_u32();
    // The bound is checked before anything is allocated.
    if (m.is_upper_bound_ && count > m.array_size_) {
      fail(
        m,
        "holds " + std::to_string(count) + " elements, more than its bound " +
          std::to_string(m.array_size_));
    }
    const size_t esize = primitive_size(m.type_id_);
    // Booleans take one unaligned byte each and are stored one at a time through assign_function
    // rather than copied as a block.
    if (m.type_id_ == ts::ROS_TYPE_BOOLEAN) {
      // Checking count bytes before the resize keeps a forged count from causing a large
      // allocation.
      need(count);
      m.resize_function(field, count);
      for (uint32_t i = 0; i < count; ++i) {
        const bool value = body_[position_++] != 0;
        m.assign_function(field, i, &value);
      }
      return;
    }
    if (esize != 0) {
      // Writers align only when there is an element to write.
      if (count != 0) {
        // An empty sequence uses no padding: an empty double sequence whose count ends at offset 4
        // leaves the position at 4.
        align(esize);
        // The cast makes count * esize a size_t product.
        need(static_cast<size_t>(count) * esize, m);
      }
      m.resize_function(field, count);
      if (count != 0) {
        raw_block(m.get_function(field, 0), esize, count);
      }
      return;
    }
    // Each string needs at least its 4-byte length and each message at least its minimum wire
    // size, never less than 1. With 100 bytes left, 1000 strings fail because 100 / 4 is 25.
    const size_t least = m.type_id_ == ts::ROS_TYPE_STRING ?
                           4 :
                           std::max<size_t>(1, minimum_wire_size(nested_members(m)));
    if (static_cast<size_t>(count) > remaining() / least) {
      fail(
        m,
        "claims " + std::to_string(count) + " elements but only " + std::to_string(remaining()) +
          " bytes are left");
    }
    m.resize_function(field, count);
    for (uint32_t i = 0; i < count; ++i) {
      single(m, static_cast<uint8_t *>(m.get_function(field, i)));
    }
  }

  void fixed_array(const MessageMember & m, uint8_t * field)
  {
    const size_t esize = primitive_size(m.type_id_);
    // Booleans are decoded one at a time through single, and other primitives as one aligned
    // block.
    if (esize != 0 && m.type_id_ != ts::ROS_TYPE_BOOLEAN) {
      align(esize);
      need(m.array_size_ * esize, m);
      raw_block(m.get_function(field, 0), esize, m.array_size_);
      return;
    }
    for (size_t i = 0; i < m.array_size_; ++i) {
      single(m, static_cast<uint8_t *>(m.get_function(field, i)));
    }
  }

  void single(const MessageMember & m, uint8_t * value)
  {
    switch (m.type_id_) {
      case ts::ROS_TYPE_STRING:
        // Strings are decoded by string(), which checks the length, terminator and bound.
        string(m, *reinterpret_cast<std::string *>(value));
        break;
      case ts::ROS_TYPE_MESSAGE:
        message(nested_members(m), value);
        break;
      case ts::ROS_TYPE_BOOLEAN:
        need(1, m);
        *reinterpret_cast<bool *>(value) = body_[position_++] != 0;
        break;
      default: {
        const size_t esize = primitive_size(m.type_id_);
        // Primitives align to their own size: an int64 following a uint8 at offset 1 starts at 8.
        align(esize);
        need(esize, m);
        raw_block(value, esize, 1);
        break;
      }
    }
  }

  void string(const MessageMember & m, std::string & out)
  {
    // The CDR length counts the terminating NUL, so "abc" arrives as 4; a length of 0 is accepted
    // as an empty string.
    const uint32_t length = read_u32();
    if (length == 0) {
      out.clear();
      return;
    }
    need(length, m);
    const char * text = reinterpret_cast<const char *>(body_ + position_);
    if (text[length - 1] != '\0') {
      fail(m, "is a string without its terminating NUL");
    }
    // A bound of 0 means unbounded; the bound counts characters without the NUL.
    if (m.string_upper_bound_ != 0 && length - 1 > m.string_upper_bound_) {
      fail(m, "is a string longer than its bound " + std::to_string(m.string_upper_bound_));
    }
    // Everything before the final NUL is kept, including any NUL bytes earlier in the text.
    out.assign(text, length - 1);
    position_ += length;
  }

  uint32_t read_u32()
  {
    align(4);
    need(4);
    uint32_t value;
    raw_block(&value, 4, 1);
    return value;
  }

  void raw_block(void * out, size_t esize, size_t count)
  {
    std::memcpy(out, body_ + position_, esize * count);
    position_ += esize * count;
    // One-byte elements never need swapping.
    if (swap_ && esize > 1) {
      swap_in_place(static_cast<uint8_t *>(out), esize, count);
    }
  }

  size_t remaining() const
  {
    // align and need both keep position_ at or below size_, so this subtraction cannot wrap.
    return size_ - position_;
  }

  void align(size_t alignment)
  {
    // Alignments are powers of two, so position 5 aligned to 4 gives 8. Padding that would run
    // past the end is rejected.
    const size_t aligned = (position_ + alignment - 1) & ~(alignment - 1);
    if (aligned > size_) {
      throw MalformedSample("sample ends inside alignment padding");
    }
    position_ = aligned;
  }

  void need(size_t n)
  {
    if (n > remaining()) {
      throw MalformedSample(
        "sample truncated: " + std::to_string(n) + " bytes needed at offset " +
        std::to_string(position_) + ", " + std::to_string(remaining()) + " left");
    }
  }

  // This overload names the field in its error, while the one above only gives the offset.
  void need(size_t n, const MessageMember & m)
  {
    if (n > remaining()) {
      fail(
        m,
        "needs " + std::to_string(n) + " bytes but only " + std::to_string(remaining()) +
          " are left");
    }
  }

  [[noreturn]] void fail(const MessageMember & m, const std::string & what)
  {
    throw MalformedSample(std::string("field '") + m.name_ + "' " + what);
  }

  const uint8_t * body_;
  size_t size_;
  size_t position_ = 0;
  bool swap_;
};

}  // namespace

bool deserialize(
  const MessageMembers & members,
  const uint8_t * data,
  size_t size,
  void * message,
  detail::RequestHeader * request_header,
  std::string & error)
{
  // Without the header there is nothing to tell the byte order.
  if (size < kEncapsulationSize) {
    error = "sample of " + std::to_string(size) + " bytes has no encapsulation header";
    return false;
  }
  // Classic CDR only: 00 00 is big endian, 00 01 little endian. Parameter lists and XCDR2 carry
  // other identifiers and a different layout.
  if (data[0] != 0x00 || data[1] > 0x01) {
    error = "unsupported encapsulation " + std::to_string(data[0]) + "/" + std::to_string(data[1]);
    return false;
  }
  // A swap is needed only when the sample's byte order differs from the host's, for example a big
  // endian sample read on a little endian host.
  const bool little_endian = data[1] == 0x01;
  const bool host_little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  Decoder decoder(
    data + kEncapsulationSize, size - kEncapsulationSize, little_endian != host_little_endian);
  try {
    // When a header is requested, 16 bytes come before the message: the writer handle and the
    // sequence number, 8 bytes each.
    if (request_header != nullptr) {
      // The request header is written raw in the sender's byte order by ROS 2 middlewares.
      decoder.raw(&request_header->writer_handle, 8);
      decoder.raw(&request_header->sequence_number, 8);
      // These are swapped by hand because raw() copies bytes without swapping.
      if (little_endian != host_little_endian) {
        swap_in_place(reinterpret_cast<uint8_t *>(&request_header->writer_handle), 8, 1);
        swap_in_place(reinterpret_cast<uint8_t *>(&request_header->sequence_number), 8, 1);
      }
    }
    // On failure the message may already be partly filled.
    decoder.message(members, static_cast<uint8_t *>(message));
  } catch (const MalformedSample & e) {
    error = e.what();
    return false;
  } catch (const std::exception & e) {
    // Allocation failures or bound checks inside the generated containers.
    error = std::string("sample could not be stored: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace wire
}  // namespace rclcpp
