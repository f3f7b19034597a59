/*
 * Builds a tree of values and prints it as JSON text. The static makers create scalars, arrays and
 * objects; Set and Push move children into them, and a wrong kind throws std::logic_error. A
 * scalar is stored as finished text, already quoted or rounded, so DumpTo only copies it and
 * recurses through containers with a growing depth. WriteManifest wraps a body in an object and
 * hands the text to WriteText.
 */
#include "art_common/json_writer.h"

#include "art_common/png_file.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace art {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // A backslash goes before a quote or a backslash, so a"b is stored as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

Json Json::Object() {
  Json j;
  j.kind_ = Kind::kObject;
  return j;
}

Json Json::Array() {
  Json j;
  j.kind_ = Kind::kArray;
  return j;
}

Json Json::Number(double value, int decimals) {
  char buf[64];
  double v = value;
  // Values that would round to zero lose their sign: with 2 decimals the limit is 0.005, so -0.004
  // prints 0.00.
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0.000"
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  Json j;
  j.scalar_ = buf;
  return j;
}

Json Json::String(std::string value) {
  Json j;
  j.scalar_ = Quote(value);
  return j;
}

Json Json::Bool(bool value) {
  Json j;
  j.scalar_ = value ? "true" : "false";
  return j;
}

Json Json::Numbers(const std::vector<double>& values, int decimals) {
  Json j = Array();
  for (double v : values) j.Push(Number(v, decimals));
  return j;
}

// Appends without a lookup: members print in call order, and a key set twice prints twice.
Json& Json::Set(std::string key, Json value) {
  if (kind_ != Kind::kObject) throw std::logic_error("Json::Set on a non-object");
  members_.emplace_back(std::move(key), std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  if (kind_ != Kind::kArray) throw std::logic_error("Json::Push on a non-array");
  items_.push_back(std::move(value));
  return *this;
}

// True for an empty array as well.
bool Json::Flat() const {
  if (kind_ != Kind::kArray) return false;
  for (const auto& i : items_)
    if (i.kind_ != Kind::kScalar) return false;
  return true;
}

void Json::DumpTo(std::string& out, int depth) const {
  // The caller has already placed the cursor for the opening bracket, so only children (pad) and
  // the closing bracket (end_pad) are indented here.
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const std::string end_pad(static_cast<std::size_t>(depth) * 2, ' ');
  switch (kind_) {
    case Kind::kScalar:
      out += scalar_;
      return;
    case Kind::kArray:
      if (items_.empty() || Flat()) {
        out += "[";
        for (std::size_t i = 0; i < items_.size(); ++i) {
          if (i) out += ", ";
          out += items_[i].scalar_;
        }
        out += "]";
        return;
      }
      out += "[\n";
      for (std::size_t i = 0; i < items_.size(); ++i) {
        out += pad;
        items_[i].DumpTo(out, depth + 1);
        out += i + 1 < items_.size() ? ",\n" : "\n";
      }
      out += end_pad + "]";
      return;
    case Kind::kObject:
      if (members_.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (std::size_t i = 0; i < members_.size(); ++i) {
        out += pad + Quote(members_[i].first) + ": ";
        members_[i].second.DumpTo(out, depth + 1);
        out += i + 1 < members_.size() ? ",\n" : "\n";
      }
      out += end_pad + "}";
      return;
  }
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out, 0);
  return out + "\n";
}

void WriteManifest(const std::string& path, const std::string& about, const std::string& key,
                   Json body) {
  Json manifest = Json::Object();
  manifest.Set("about", Json::String(about));
  manifest.Set(key, std::move(body));
  WriteText(path, manifest.Dump());
}

}  // namespace art
