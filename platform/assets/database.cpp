/*
 * Loads templates, scenes and configuration records by id and caches them in one map per kind. The
 * three loaders take the same path: look in the cache, check the id, mark it as loading, parse the
 * file, then store the result. The chain of ids being loaded is shared by all three, so a cycle is
 * caught even when it runs through different kinds of asset.
 */
#include "assets/database.h"

#include <algorithm>
#include <system_error>

#include "assets/config_asset.h"
#include "assets/template_loader.h"

namespace assets {

// Holds an id on the loading chain for as long as it lives. The destructor also runs when a load
// throws, so a failed id does not stay marked; nested loads end in reverse order, which is why
// popping the last id is right.
struct Database::LoadingScope {
  LoadingScope(Database& database, std::string_view id) : database_(database) {
    database_.loading_.emplace_back(id);
  }
  ~LoadingScope() { database_.loading_.pop_back(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  Database& database_;
};

Database::Database(Registry& registry) : registry_(&registry) {}

Database& Database::Main() {
  static Database database(Registry::Main());
  return database;
}

void Database::SetRoot(std::filesystem::path root) {
  // The same id names another file under a new root, so the cached assets no longer match.
  root_ = std::move(root);
  ClearCache();
}

std::optional<std::string> Database::IdProblem(std::string_view id) {
  const std::string shown = "asset id \"" + std::string(id) + "\"";
  if (id.empty()) return "an asset id cannot be empty";
  if (id.front() == '/' || id.find('\\') != std::string_view::npos ||
      std::filesystem::path(id).has_root_name())
    return shown + " must be a path relative to the assets folder";
  // Checks the id part by part. "a//b" yields "a" and then an empty part and is refused, as is the
  // trailing slash in "a/". Only a whole ".." part counts as leaving the folder, so "a..b" passes.
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = id.find('/', start);
    const std::string_view part =
        id.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return shown + " leaves the assets folder";
    if (part.empty() || part == ".") return shown + " has an empty or \".\" part";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::nullopt;
}

std::string Database::PathOf(std::string_view id) const {
  if (root_.empty()) return std::string(id);
  return (root_ / std::string(id)).string();
}

bool Database::Exists(std::string_view id) const {
  if (IdProblem(id)) return false;
  std::error_code error;
  // The error_code overload makes file system errors count as a missing file instead of throwing.
  return std::filesystem::is_regular_file(root_ / std::string(id), error);
}

bool Database::IsLoading(std::string_view id) const {
  return std::find(loading_.begin(), loading_.end(), id) != loading_.end();
}

void Database::CheckLoadable(std::string_view id) const {
  // The id is validated before it is joined to the root, and a refused id is reported as written
  // rather than as a path.
  if (auto problem = IdProblem(id)) throw LoadError(std::string(id), "", *problem);
  if (IsLoading(id)) throw LoadError(PathOf(id), "", "the asset contains itself");
  if (!Exists(id)) throw LoadError(PathOf(id), "", "no such asset file");
}

std::shared_ptr<const Template> Database::LoadTemplate(std::string_view id) {
  // The cache comes before the checks, so a cached asset is returned even if its file has since
  // gone.
  if (auto it = templates_.find(id); it != templates_.end()) return it->second;
  CheckLoadable(id);
  const std::string key(id);
  // The id is marked only after CheckLoadable, which would otherwise find it on the chain and
  // report that the asset contains itself.
  LoadingScope scope(*this, id);
  auto loaded = detail::LoadTemplateFile(*this, key);
  templates_.emplace(key, loaded);
  return loaded;
}

std::shared_ptr<const SceneFile> Database::LoadScene(std::string_view id) {
  if (auto it = scenes_.find(id); it != scenes_.end()) return it->second;
  CheckLoadable(id);
  const std::string key(id);
  LoadingScope scope(*this, id);
  auto loaded = detail::LoadSceneFile(*this, key);
  // Stored only once loading has succeeded; an exception above skips this line.
  scenes_.emplace(key, loaded);
  return loaded;
}

LoadedConfig Database::LoadConfig(std::string_view id) {
  if (auto it = configs_.find(id); it != configs_.end()) return it->second;
  CheckLoadable(id);
  const std::string key(id);
  LoadingScope scope(*this, id);
  LoadedConfig loaded = detail::LoadConfigFile(*this, key);
  // The id must be set before the record is cached, because all later callers share this same
  // object.
  SetAssetId(loaded, key);
  configs_.emplace(key, loaded);
  return loaded;
}

// A record that does not derive from ConfigAsset converts to null and simply gets no id.
void Database::SetAssetId(const LoadedConfig& config, const std::string& id) const {
  // Only the database writes the id, before anyone else sees the object.
  if (auto* base = detail::Convert<ConfigAsset>(config.type->probe, config.object.get()))
    const_cast<ConfigAsset*>(static_cast<const ConfigAsset*>(base))->asset_id_ = id;
}

// By the time this throws, the record is already cached, so a later request with a fitting type
// succeeds without reading the file again.
void Database::FailWrongType(std::string_view id, const RecordType& type,
                             std::type_index wanted) const {
  throw LoadError(
      PathOf(id), "/type",
      "\"" + std::string(id) + "\" is a " + type.name + ", not a " + registry_->NameOf(wanted));
}

void Database::ClearCache() {
  // The loading chain is left alone, so clearing the cache in the middle of a load does not lose
  // the check for cycles.
  templates_.clear();
  scenes_.clear();
  configs_.clear();
}

}  // namespace assets
