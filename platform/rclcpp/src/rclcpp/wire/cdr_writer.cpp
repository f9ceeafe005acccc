// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/cdr_writer.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

#include "rosidl_typesupport_introspection_cpp/field_types.hpp"

namespace rclcpp
{
namespace wire
{

namespace ts = rosidl_typesupport_introspection_cpp;

namespace
{

/// Walks a message through the introspection tables and feeds every wire item to a sink. The sink
/// either measures (SizeSink) or writes (ByteSink), so both passes share one description of the
/// encoding rules and can never disagree about the layout.
template<typename Sink>
class Encoder
{
public:
  explicit Encoder(Sink & sink) : sink_(sink)
  {
  }

  void message(const MessageMembers & members, const uint8_t * base)
  {
    for (uint32_t i = 0; i < members.member_count_; ++i) {
      member(members.members_[i], base + members.members_[i].offset_);
    }
  }

private:
  void member(const MessageMember & m, const uint8_t * field)
  {
    if (!m.is_array_) {
      single(m, field);
      return;
    }
    const size_t count = is_sequence(m) ? m.size_function(field) : m.array_size_;
    if (is_sequence(m)) {
      if (count > UINT32_MAX) {
        throw std::length_error(std::string("sequence '") + m.name_ + "' is too long for CDR");
      }
      sink_.put_u32(static_cast<uint32_t>(count));
    }
    if (count == 0) {
      return;
    }
    const size_t esize = primitive_size(m.type_id_);
    if (m.type_id_ == ts::ROS_TYPE_BOOLEAN && is_sequence(m)) {
      // std::vector<bool> is bit-packed: copy each element out through the accessor.
      for (size_t i = 0; i < count; ++i) {
        bool value = false;
        m.fetch_function(field, i, &value);
        sink_.put_bool(value);
      }
    } else if (esize != 0) {
      sink_.put_block(m.get_const_function(field, 0), esize, count);
    } else {
      for (size_t i = 0; i < count; ++i) {
        single(m, static_cast<const uint8_t *>(m.get_const_function(field, i)));
      }
    }
  }

  void single(const MessageMember & m, const uint8_t * value)
  {
    switch (m.type_id_) {
      case ts::ROS_TYPE_STRING:
        sink_.put_string(*reinterpret_cast<const std::string *>(value));
        break;
      case ts::ROS_TYPE_MESSAGE:
        message(nested_members(m), value);
        break;
      case ts::ROS_TYPE_BOOLEAN:
        sink_.put_bool(*reinterpret_cast<const bool *>(value));
        break;
      default:
        sink_.put_block(value, primitive_size(m.type_id_), 1);
        break;
    }
  }

  Sink & sink_;
};

inline size_t align_up(size_t position, size_t alignment)
{
  return (position + alignment - 1) & ~(alignment - 1);
}

/// Counts bytes; positions are relative to the byte after the encapsulation header.
class SizeSink
{
public:
  explicit SizeSink(size_t start) : position(start)
  {
  }
  void put_u32(uint32_t)
  {
    position = align_up(position, 4) + 4;
  }
  void put_bool(bool)
  {
    position += 1;
  }
  void put_block(const void *, size_t esize, size_t count)
  {
    position = align_up(position, esize) + esize * count;
  }
  void put_string(const std::string & s)
  {
    position = align_up(position, 4) + 4 + s.size() + 1;
  }

  size_t position;
};

/// Writes into a buffer sized by SizeSink beforehand; padding bytes are written as zero.
class ByteSink
{
public:
  ByteSink(uint8_t * body, size_t start) : body_(body), position_(start)
  {
  }
  void put_u32(uint32_t value)
  {
    put_block(&value, 4, 1);
  }
  void put_bool(bool value)
  {
    body_[position_++] = value ? 1 : 0;
  }
  void put_block(const void * data, size_t esize, size_t count)
  {
    pad_to(esize);
    std::memcpy(body_ + position_, data, esize * count);
    position_ += esize * count;
  }
  void put_string(const std::string & s)
  {
    put_u32(static_cast<uint32_t>(s.size() + 1));
    std::memcpy(body_ + position_, s.data(), s.size());
    position_ += s.size();
    body_[position_++] = 0;
  }
  size_t position() const
  {
    return position_;
  }

private:
  void pad_to(size_t alignment)
  {
    const size_t aligned = align_up(position_, alignment);
    std::memset(body_ + position_, 0, aligned - position_);
    position_ = aligned;
  }

  uint8_t * body_;
  size_t position_;
};

constexpr bool host_is_little_endian()
{
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

}  // namespace

size_t serialized_size(
  const MessageMembers & members, const void * message, bool with_request_header)
{
  SizeSink sizer(with_request_header ? kRequestHeaderSize : 0);
  Encoder<SizeSink>(sizer).message(members, static_cast<const uint8_t *>(message));
  return align_up(kEncapsulationSize + sizer.position, 4);
}

void serialize(
  const MessageMembers & members,
  const void * message,
  const detail::RequestHeader * request_header,
  uint8_t * out,
  size_t size)
{
  out[0] = 0x00;
  out[1] = host_is_little_endian() ? 0x01 : 0x00;
  out[2] = 0x00;
  out[3] = 0x00;
  uint8_t * body = out + kEncapsulationSize;
  size_t start = 0;
  if (request_header != nullptr) {
    std::memcpy(body, &request_header->writer_handle, 8);
    std::memcpy(body + 8, &request_header->sequence_number, 8);
    start = kRequestHeaderSize;
  }
  ByteSink writer(body, start);
  Encoder<ByteSink>(writer).message(members, static_cast<const uint8_t *>(message));
  // Trailing bytes up to the 4-byte boundary go on the wire too, so they must not leak memory.
  const size_t used = kEncapsulationSize + writer.position();
  std::memset(out + used, 0, size - used);
}

}  // namespace wire
}  // namespace rclcpp
