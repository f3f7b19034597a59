/*
 * Holds a template's asset id and node data, and reads the root name and object count straight
 * from the node list.
 */
#include "assets/template.h"

#include "assets/template_data.h"

namespace assets {

Template::Template(std::string id, std::unique_ptr<const detail::TemplateData> data)
    : id_(std::move(id)), data_(std::move(data)) {}

Template::~Template() = default;

const std::string& Template::RootName() const {
  return data_->nodes.front().name;
}

std::size_t Template::ObjectCount() const {
  return data_->nodes.size();
}

}  // namespace assets
