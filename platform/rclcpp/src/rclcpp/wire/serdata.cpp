// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/serdata.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dds/ddsi/q_radmin.h"

namespace rclcpp
{
namespace wire
{

namespace
{

// This is declared early so that both receive paths can free a partially filled sample that they
// refuse.
void serdata_free(ddsi_serdata * d);

/// Sizes are uint32 in DDSI and get padded to a multiple of 4.
constexpr size_t kMaxSampleSize = UINT32_MAX - 3;

CdrSerdata * new_serdata(const ddsi_sertype * type, ddsi_serdata_kind kind, uint32_t size)
{
  // For size 0, no buffer is allocated, and bytes and size keep their initial values.
  auto * d = new CdrSerdata();
  ddsi_serdata_init(d, type, kind);
  if (size != 0) {
    d->bytes = new uint8_t[size];
    d->size = size;
  }
  return d;
}

uint32_t padded(size_t size)
{
  // This rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16. kMaxSampleSize is itself a
  // multiple of 4, so the result always fits in uint32.
  return static_cast<uint32_t>((size + 3) & ~static_cast<size_t>(3));
}

// A sample of zero bytes has no buffer: memcpy and memset must not see its null pointer, not
// even for zero bytes (undefined behaviour).
void copy_bytes(void * destination, const void * source, size_t size)
{
  if (size != 0) {
    std::memcpy(destination, source, size);
  }
}

/// Zeroes the padding after the first `size` bytes of `d`.
void zero_padding(CdrSerdata * d, size_t size)
{
  if (d->size > size) {
    // For example, a 13-byte sample in a 16-byte buffer gets its last 3 bytes zeroed.
    std::memset(d->bytes + size, 0, d->size - size);
  }
}

CdrSerdata * as_cdr(const ddsi_serdata * d)
{
  // Every serdata of this sertype comes from new_serdata, so the downcast holds. The const_cast
  // lets read-only operations reach the buffer.
  return static_cast<CdrSerdata *>(const_cast<ddsi_serdata *>(d));
}

// ---- serdata operations ----

bool serdata_eqkey(const ddsi_serdata *, const ddsi_serdata *)
{
  return true;  // key-less: every sample belongs to the single instance of the topic
}

uint32_t serdata_size(const ddsi_serdata * d)
{
  return as_cdr(d)->size;
}

ddsi_serdata * serdata_from_ser(
  const ddsi_sertype * type, ddsi_serdata_kind kind, const nn_rdata * fragchain, size_t size)
{
  if (size > kMaxSampleSize) {
    return nullptr;
  }
  // For size 200, with fragments [0,100) and [80,200): the first copies bytes 0..100. The second
  // has min 80 <= 100, so it copies from payload offset 20 to fill 100..200. A fragment whose min
  // is past filled is skipped.
  CdrSerdata * d = new_serdata(type, kind, padded(size));
  zero_padding(d, size);
  // Fragments arrive in order but may overlap; copy each one from where the previous ended.
  uint32_t filled = 0;
  for (; fragchain != nullptr; fragchain = fragchain->nextfrag) {
    // The fragment end is clipped to size, so bytes past the sample are never copied.
    const uint32_t end = std::min<uint32_t>(fragchain->maxp1, static_cast<uint32_t>(size));
    if (end > filled && fragchain->min <= filled) {
      const unsigned char * payload =
        NN_RMSG_PAYLOADOFF(fragchain->rmsg, NN_RDATA_PAYLOAD_OFF(fragchain));
      std::memcpy(d->bytes + filled, payload + (filled - fragchain->min), end - filled);
      filled = end;
    }
  }
  if (filled < size) {
    // A hole would read as zeros, which can look like valid data; refuse the sample instead.
    serdata_free(d);
    return nullptr;
  }
  return d;
}

ddsi_serdata * serdata_from_ser_iov(
  const ddsi_sertype * type,
  ddsi_serdata_kind kind,
  ddsrt_msg_iovlen_t niov,
  const ddsrt_iovec_t * iov,
  size_t size)
{
  if (size > kMaxSampleSize) {
    return nullptr;
  }
  CdrSerdata * d = new_serdata(type, kind, padded(size));
  zero_padding(d, size);
  size_t offset = 0;
  // The vectors are copied in order until size bytes are gathered, and the rest are ignored. If
  // they hold too few bytes, the sample is refused.
  for (ddsrt_msg_iovlen_t i = 0; i < niov && offset < size; ++i) {
    const size_t n = std::min<size_t>(iov[i].iov_len, size - offset);
    std::memcpy(d->bytes + offset, iov[i].iov_base, n);
    offset += n;
  }
  if (offset < size) {
    serdata_free(d);
    return nullptr;
  }
  return d;
}

ddsi_serdata * serdata_from_keyhash(const ddsi_sertype * type, const ddsi_keyhash *)
{
  // The topic has no key, so a key sample carries no bytes.
  return new_serdata(type, SDK_KEY, 0);
}

ddsi_serdata * serdata_from_sample(
  const ddsi_sertype * type, ddsi_serdata_kind kind, const void * sample)
{
  // Only data samples carry bytes. The sample is a RawCdrSample, already serialized, and is copied
  // verbatim and then padded.
  if (kind != SDK_DATA) {
    return new_serdata(type, kind, 0);
  }
  const auto * raw = static_cast<const RawCdrSample *>(sample);
  if (raw->size > kMaxSampleSize) {
    return nullptr;
  }
  CdrSerdata * d = new_serdata(type, kind, padded(raw->size));
  copy_bytes(d->bytes, raw->data, raw->size);
  zero_padding(d, raw->size);
  return d;
}

void serdata_to_ser(const ddsi_serdata * d, size_t off, size_t sz, void * buf)
{
  copy_bytes(buf, as_cdr(d)->bytes + off, sz);
}

ddsi_serdata * serdata_to_ser_ref(
  const ddsi_serdata * d, size_t off, size_t sz, ddsrt_iovec_t * ref)
{
  // The reference points into the sample's own buffer. The extra reference taken here keeps the
  // buffer alive until serdata_to_ser_unref releases it.
  ref->iov_base = as_cdr(d)->bytes + off;
  ref->iov_len = static_cast<ddsrt_iov_len_t>(sz);
  return ddsi_serdata_ref(d);
}

void serdata_to_ser_unref(ddsi_serdata * d, const ddsrt_iovec_t *)
{
  ddsi_serdata_unref(d);
}

bool serdata_to_sample(const ddsi_serdata * d, void * sample, void **, void *)
{
  // Only reachable through dds_take()/dds_read(): the sample is a byte vector receiving the CDR.
  auto * out = static_cast<std::string *>(sample);
  // This copies the whole padded buffer, so up to 3 trailing padding bytes come along.
  out->assign(reinterpret_cast<const char *>(as_cdr(d)->bytes), as_cdr(d)->size);
  return true;
}

ddsi_serdata * serdata_to_untyped(const ddsi_serdata * d)
{
  // The untyped form is a byte-less key sample with a null type.
  CdrSerdata * untyped = new_serdata(d->type, SDK_KEY, 0);
  untyped->type = nullptr;
  return untyped;
}

bool serdata_untyped_to_sample(const ddsi_sertype *, const ddsi_serdata *, void *, void **, void *)
{
  // There is no key to fill in, so there is nothing to do.
  return true;
}

void serdata_free(ddsi_serdata * d)
{
  auto * cdr = static_cast<CdrSerdata *>(d);
  // delete[] on the null buffer of a byte-less sample does nothing.
  delete[] cdr->bytes;
  delete cdr;
}

size_t serdata_print(const ddsi_sertype *, const ddsi_serdata * d, char * buf, size_t bufsize)
{
  // This returns snprintf's count, which exceeds bufsize when the text was truncated.
  return static_cast<size_t>(std::snprintf(buf, bufsize, "cdr[%u]", as_cdr(d)->size));
}

void serdata_get_keyhash(const ddsi_serdata *, ddsi_keyhash * buf, bool)
{
  // Every sample gets the same keyhash, consistent with eqkey treating all samples as one
  // instance.
  std::memset(buf, 0, sizeof(*buf));
}

ddsi_serdata_ops make_serdata_ops()
{
  ddsi_serdata_ops ops;
  // Zeroing first leaves every operation not assigned below as a null pointer.
  std::memset(&ops, 0, sizeof(ops));
  ops.eqkey = serdata_eqkey;
  ops.get_size = serdata_size;
  ops.from_ser = serdata_from_ser;
  ops.from_ser_iov = serdata_from_ser_iov;
  ops.from_keyhash = serdata_from_keyhash;
  ops.from_sample = serdata_from_sample;
  ops.to_ser = serdata_to_ser;
  ops.to_ser_ref = serdata_to_ser_ref;
  ops.to_ser_unref = serdata_to_ser_unref;
  ops.to_sample = serdata_to_sample;
  ops.to_untyped = serdata_to_untyped;
  ops.untyped_to_sample = serdata_untyped_to_sample;
  ops.free = serdata_free;
  ops.print = serdata_print;
  ops.get_keyhash = serdata_get_keyhash;
  return ops;
}

// ---- sertype operations ----

void sertype_free(ddsi_sertype * type)
{
  // fini must precede delete, and the object must be a CdrSertype from create_sertype.
  ddsi_sertype_fini(type);
  delete static_cast<CdrSertype *>(type);
}

// C++ messages are never loaned out or zeroed by Cyclone: samples are taken as serdata.
void sertype_zero_samples(const ddsi_sertype *, void *, size_t)
{
}

// Any request to grow sample arrays ends the process.
void sertype_realloc_samples(void **, const ddsi_sertype *, void *, size_t, size_t)
{
  std::fprintf(stderr, "rclcpp: sample loans are not supported by the CDR sertype\n");
  std::abort();
}

void sertype_free_samples(const ddsi_sertype *, void **, size_t, dds_free_op_t)
{
}

bool sertype_equal(const ddsi_sertype *, const ddsi_sertype *)
{
  // Cyclone has already compared the type names and the operation tables.
  return true;
}

uint32_t sertype_hash(const ddsi_sertype *)
{
  // Every sertype of this kind hashes alike, so equality is left to sertype_equal.
  return 0;
}

size_t sertype_serialized_size(const ddsi_sertype *, const void * sample)
{
  // This is the raw byte count as given, with no header or padding added. serialize_into refuses a
  // destination smaller than that.
  return static_cast<const RawCdrSample *>(sample)->size;
}

bool sertype_serialize_into(const ddsi_sertype *, const void * sample, void * dst, size_t dst_size)
{
  const auto * raw = static_cast<const RawCdrSample *>(sample);
  if (raw->size > dst_size) {
    return false;
  }
  copy_bytes(dst, raw->data, raw->size);
  return true;
}

ddsi_sertype_ops make_sertype_ops()
{
  ddsi_sertype_ops ops;
  std::memset(&ops, 0, sizeof(ops));
  ops.version = ddsi_sertype_v0;
  ops.free = sertype_free;
  ops.zero_samples = sertype_zero_samples;
  ops.realloc_samples = sertype_realloc_samples;
  ops.free_samples = sertype_free_samples;
  ops.equal = sertype_equal;
  ops.hash = sertype_hash;
  ops.get_serialized_size = sertype_serialized_size;
  ops.serialize_into = sertype_serialize_into;
  return ops;
}

// These tables are built once at static initialisation and shared by every sertype and serdata
// created here.
const ddsi_serdata_ops serdata_ops = make_serdata_ops();
const ddsi_sertype_ops sertype_ops = make_sertype_ops();

}  // namespace

CdrSertype * create_sertype(const std::string & dds_type_name)
{
  auto * type = new CdrSertype();
  // The NO_KEY flag matches the key-less operations above. XCDR1 is the only representation
  // allowed, matching the classic CDR encapsulation that serialize() writes.
  ddsi_sertype_init_flags(
    type, dds_type_name.c_str(), &sertype_ops, &serdata_ops, DDSI_SERTYPE_FLAG_TOPICKIND_NO_KEY);
  type->allowed_data_representation = DDS_DATA_REPRESENTATION_FLAG_XCDR1;
  return type;
}

CdrSerdata * create_serdata(const ddsi_sertype * type, uint32_t size)
{
  // This creates a data sample with an uninitialised buffer of exactly size bytes, which the
  // caller must fill completely.
  return new_serdata(type, SDK_DATA, size);
}

}  // namespace wire
}  // namespace rclcpp
