#pragma once
// Models addressed by integer ids in load order from 0, drawn one subset at a time on the
// application's device. It keeps the calls of the mesh list (AddFromFile, CloneAllToDevice,
// DrawSubset, ReleaseDeviceMeshes, DestroyAll) so the block field and the scene models can move
// to CMeshList by changing the member's type once the mesh objects exist.
//
// A file that fails keeps its id (later ids keep their meaning) and draws nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gfx/device_mesh.h"
#include "platform/xfile/xfile.h"

class CModelList {
public:
    CModelList() = default;
    CModelList(const CModelList&) = delete;
    CModelList& operator=(const CModelList&) = delete;

    // Reads the file (path resolved case-insensitively) into the next id; false when it is
    // missing or bad (the id is taken all the same; LastError() says why).
    bool AddFromFile(std::string_view path);
    // A mesh already in memory as the next id (tests build their own models).
    void AddMesh(xfile::Mesh mesh);
    // Makes the device copy of every model that loaded; true when all of them have one.
    bool CloneAllToDevice();
    bool ReleaseDeviceMeshes();
    // Nothing for an id not in the list or a model without device copy.
    void DrawSubset(int32_t id, uint32_t subset);
    void DestroyAll();

    int32_t Count() const { return static_cast<int32_t>(m_Models.size()); }
    const xfile::Mesh* SystemMesh(int32_t id) const;
    const std::string& LastError() const { return m_LastError; }

private:
    struct Model {
        std::unique_ptr<xfile::Mesh> system;
        std::unique_ptr<gfx::DeviceMesh> device;
    };
    std::vector<Model> m_Models;
    std::string m_LastError;
};
