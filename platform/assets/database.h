// assets/database.h: the asset database. It loads templates, scene files and configuration
// assets by asset id, validates them completely (see assets/template_loader.h for the
// formats) and caches each one per id, so that an id is read once. Game code, the scene
// manager and the loader itself (for nested templates and asset references) call it.
//
// An asset id is a '/'-separated path relative to the root folder, e.g. "templates/ball.json".
// Ids that are absolute, contain "..", "." or empty parts are refused with a LoadError, so no
// id reaches outside the root. Failed loads are not cached and leave the cache as it was.
// Main-thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/field_type.h"
#include "assets/load_error.h"
#include "assets/registry.h"
#include "assets/scene_file.h"
#include "assets/template.h"

namespace assets {

// Limits on every asset file, so that no input can exhaust the stack or the memory. Each is
// far beyond what authored content needs; going past one fails the load with a LoadError.
// Levels of objects below the root of a template or scene root, nested templates included.
inline constexpr int kMaxTreeDepth = 256;
// Arrays and objects inside one another in one file (a tree at the deepest level above
// needs about twice its depth, plus its components and fields).
inline constexpr int kMaxJsonNesting = 1024;
// Assets loading from inside one another: nested templates and referenced assets.
inline constexpr int kMaxAssetNesting = 64;

// A configuration asset as loaded, before it is seen as a particular type.
struct LoadedConfig {
  std::shared_ptr<const void> object;  // the record, as its registered type
  std::shared_ptr<const RecordType> type;
};

class Database {
 public:
  // A database reading the given registry, rooted at the working directory.
  explicit Database(Registry& registry = Registry::Main());
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  static Database& Main();  // the process-wide database, reading Registry::Main()

  Registry& GetRegistry() const { return *registry_; }  // the types its files may name

  // The folder ids are relative to (the working directory by default). Drops the cache.
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  // Whether the id is valid and names an existing file.
  bool Exists(std::string_view id) const;
  // Why an id is refused, or nothing when it is valid.
  static std::optional<std::string> IdProblem(std::string_view id);
  // The file of an id as it appears in messages (root joined with the id).
  std::string PathOf(std::string_view id) const;

  // Each loads once per id and then returns the cached asset; failures throw LoadError.
  std::shared_ptr<const Template> LoadTemplate(std::string_view id);
  std::shared_ptr<const SceneFile> LoadScene(std::string_view id);
  LoadedConfig LoadConfig(std::string_view id);  // the record as its registered type

  // A configuration asset as T, a registered record type or a base of one; or a template
  // when T is Template. Fails when the file holds a record that is no T.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view id) {
    if constexpr (std::is_same_v<T, Template>) {
      return LoadTemplate(id);
    } else {
      LoadedConfig config = LoadConfig(id);
      // The probe throws; the exact type, the usual case, needs no conversion.
      const void* converted = config.type->type == typeid(T)
                                  ? config.object.get()
                                  : detail::Convert<T>(config.type->probe, config.object.get());
      if (!converted) FailWrongType(id, *config.type, typeid(T));
      return std::shared_ptr<const T>(config.object, static_cast<const T*>(converted));
    }
  }

  void ClearCache();  // later loads read the files again; loaded assets stay valid

  // The ids being loaded now, outermost first (to refuse assets that contain themselves).
  const std::vector<std::string>& LoadingChain() const { return loading_; }
  bool IsLoading(std::string_view id) const;  // whether the id is in LoadingChain()

 private:
  struct LoadingScope;  // marks an id as being loaded for the duration of its load
  [[noreturn]] void FailWrongType(std::string_view id, const RecordType& type,
                                  std::type_index wanted) const;
  void CheckLoadable(std::string_view id) const;
  void SetAssetId(const LoadedConfig& config, const std::string& id) const;

  Registry* registry_;
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const SceneFile>, std::less<>> scenes_;
  std::map<std::string, LoadedConfig, std::less<>> configs_;
  std::vector<std::string> loading_;
};

}  // namespace assets
