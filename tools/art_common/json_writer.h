// art_common/json_writer.h: a small JSON value the generators build their manifests with.
// Keys keep their insertion order and numbers their given decimals, so the text is stable;
// arrays of plain values print on one line to keep manifests short and readable.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace art {

class Json {
 public:
  static Json Object();
  static Json Array();
  static Json Number(double value, int decimals = 0);
  static Json String(std::string value);
  static Json Bool(bool value);
  // An array of numbers with the same decimals.
  static Json Numbers(const std::vector<double>& values, int decimals);

  Json& Set(std::string key, Json value);  // objects only
  Json& Push(Json value);                  // arrays only
  std::string Dump() const;                // two-space indent, trailing newline

 private:
  enum class Kind { kObject, kArray, kScalar };
  void DumpTo(std::string& out, int depth) const;
  bool Flat() const;

  Kind kind_ = Kind::kScalar;
  std::string scalar_;  // the literal text of a scalar
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<Json> items_;
};

// A manifest file: {"about": about, key: body}, written (parent folders created).
void WriteManifest(const std::string& path, const std::string& about, const std::string& key,
                   Json body);

}  // namespace art
