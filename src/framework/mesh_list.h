#pragma once
// Meshes addressed by integer ids handed out in load order from 0. Each holder (block field,
// machine, bonus and mixer managers) keeps its models in one list, loads them in its fixed order
// and draws them by id and subset on the application's device.
//
//   m_Meshes.LoadFiles(files, "Could't load the block meshes");   // at start-up
//   m_Meshes.DrawSubset(id, subset);                               // every frame
//   m_Meshes.ReleaseDeviceMeshes(); /* reset */ m_Meshes.CloneAllToDevice();

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/list.h"
#include "framework/mesh.h"

class CMeshList {
public:
    // Every mesh of a list has this name.
    static constexpr const char* kMeshName = "CD3DFile_Mesh";

    CMeshList() = default;
    CMeshList(const CMeshList&) = delete;
    CMeshList& operator=(const CMeshList&) = delete;

    // Loads the file into a new mesh with the next id. The mesh is kept and takes its id even
    // when the file is missing or bad (so later ids keep their meaning; drawing it does
    // nothing), and the result is then false.
    bool AddFromFile(std::string_view path);
    // Makes the device copy of every mesh that loaded, in list order, going on past a failure.
    // Meshes whose file failed are passed over (AddFromFile reported them). True when every
    // loaded mesh has its copy.
    bool CloneAllToDevice();
    // Drops every device copy (before a device reset); true.
    bool ReleaseDeviceMeshes();
    // Draws one subset of the mesh with that id; nothing for an id not in the list or a mesh
    // without device copy.
    void DrawSubset(int32_t id, uint32_t subset);
    // The mesh with that id, or null.
    CXMesh* Find(int32_t id) const;
    // Destroys every mesh and empties the list; ids start at 0 again.
    void DestroyAll();

    // A holder's whole loading: AddFromFile for each file in order, then CloneAllToDevice.
    // When files fail, one message box shows `failureText` with each failed file and why,
    // caption the game title, error icon. True when every file loaded and was copied.
    bool LoadFiles(std::span<const std::string> paths, std::string_view failureText);

    int32_t Count() const { return m_NextId; }

private:
    CList<CXMesh> m_Meshes;
    int32_t m_NextId = 0;
    // Ids are consecutive from 0, so the mesh of id i is entry i (the list owns them).
    std::vector<CXMesh*> m_ById;
};
