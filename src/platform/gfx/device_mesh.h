#pragma once
// A mesh on the device (the drawing half of ID3DXMesh): one vertex buffer, one index buffer
// (16-bit indices when every vertex can be addressed so, else 32-bit) and the faces sorted by
// their attribute (material) id, so each subset is one contiguous range drawn with one
// DrawIndexedPrimitive.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

// One subset: faces [faceStart, faceStart + faceCount) use vertices
// [vertexStart, vertexStart + vertexCount) (D3DXATTRIBUTERANGE).
struct MeshSubset {
    uint32_t attributeId = 0;
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
};

class DeviceMesh {
public:
    // `vertices`: vertexCount vertices of format `fvf`; `indices`: three per face;
    // `attributes`: the subset id of each face (empty: all faces in subset 0). Faces keep
    // their order within a subset. Null with a message when the data do not agree.
    static std::unique_ptr<DeviceMesh> Create(Device& device, uint32_t fvf,
                                              std::span<const uint8_t> vertices,
                                              std::span<const uint32_t> indices,
                                              std::span<const uint32_t> attributes, Pool pool,
                                              std::string* error = nullptr);

    // Sets the vertex format, stream source and indices and draws the faces of one subset;
    // an id no face has draws nothing. Material, texture, transform and states are the
    // caller's.
    Result DrawSubset(uint32_t attributeId);

    uint32_t GetFVF() const { return m_Fvf; }
    uint32_t GetNumVertices() const { return m_VertexCount; }
    uint32_t GetNumFaces() const { return m_FaceCount; }
    bool Uses32BitIndices() const { return m_Indices->GetFormat() == Format::Index32; }
    const std::vector<MeshSubset>& Subsets() const { return m_Subsets; }
    VertexBuffer& Vertices() { return *m_Vertices; }
    // The vertex buffer's bytes are freed and copied again from `source` (the bytes Create
    // was given, which must outlive the mesh) when the mesh is first drawn or locked.
    void KeepVerticesOnlyIn(std::span<const uint8_t> source);
    IndexBuffer& Indices() { return *m_Indices; }

private:
    DeviceMesh() = default;
    Device* m_Device = nullptr;
    uint32_t m_Fvf = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_FaceCount = 0;
    std::unique_ptr<VertexBuffer> m_Vertices;
    std::unique_ptr<IndexBuffer> m_Indices;
    std::vector<MeshSubset> m_Subsets;
};

}  // namespace gfx
