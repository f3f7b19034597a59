// assets/template.h: a loaded template, the validated and immutable description of a tree of
// scene objects with their components and field values (see assets/template_loader.h for
// the file format). The asset database makes and caches them; Instantiate (assets/instantiate.h)
// builds scene objects from them; fields of type std::shared_ptr<const Template> hold them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace assets {

namespace detail {
struct TemplateData;
}

class Template {
 public:
  // Made by the loader from data it has validated.
  Template(std::string id, std::unique_ptr<const detail::TemplateData> data);
  ~Template();  // out of line: TemplateData is only known to the module
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Id() const { return id_; }  // the asset id of the file it came from
  const std::string& RootName() const;           // the name of the root object
  std::size_t ObjectCount() const;               // objects in one instance, nested ones too

  const detail::TemplateData& Data() const { return *data_; }  // for the instantiator

 private:
  std::string id_;
  std::unique_ptr<const detail::TemplateData> data_;
};

}  // namespace assets
