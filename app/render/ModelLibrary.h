#pragma once

#include "app/render/DrawList.h"
#include "app/render/MeshData.h"
#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace bw {

/// The models composed in code, by the names scene builders give `Visual::model`, and the meshes
/// they are made of. A name it does not know draws the Visual's primitive in its colour.
class ModelLibrary {
public:
    ModelLibrary();

    /// Adds the parts of the object's model; false when the name is unknown and the primitive was
    /// drawn instead.
    bool compose(const ModelInput& input, PartSink& sink) const;
    /// True when `model` is a name it composes.
    bool knows(std::string_view model) const { return composers_.contains(model); }

    /// The unit meshes of `MeshId`, in its order.
    static std::array<MeshData, static_cast<std::size_t>(MeshId::count)> build_meshes();

private:
    using Composer = void (*)(const ModelInput&, PartSink&);
    std::map<std::string, Composer, std::less<>> composers_;
};

}  // namespace bw
