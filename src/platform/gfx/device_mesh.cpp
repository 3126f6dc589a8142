/*
 * Turns vertex, index and per-face attribute arrays into device buffers whose faces are grouped by
 * attribute, then draws one group at a time. Create checks the input before it makes a buffer,
 * sorts face numbers rather than the faces, and writes the indices in that order while it builds
 * the subset table. DrawSubset depends on that table matching the index buffer's order, so neither
 * can be rearranged alone.
 */
#include "platform/gfx/device_mesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace gfx {

std::unique_ptr<DeviceMesh> DeviceMesh::Create(Device& device, uint32_t fvf,
                                               std::span<const uint8_t> vertices,
                                               std::span<const uint32_t> indices,
                                               std::span<const uint32_t> attributes, Pool pool,
                                               std::string* error) {
    auto fail = [error](const std::string& message) -> std::unique_ptr<DeviceMesh> {
        if (error != nullptr) *error = message;
        return nullptr;
    };
    const uint32_t stride = FvfStride(fvf);
    // The zero test must come first, since the stride divides the vertex size below.
    if (stride == 0 || (fvf & Fvf::PositionMask) != Fvf::Xyz) return fail("unusable vertex format");
    if (vertices.empty() || vertices.size() % stride != 0)
        return fail("vertex data do not fill whole vertices");
    if (indices.empty() || indices.size() % 3 != 0) return fail("indices do not form triangles");
    const auto vertexCount = static_cast<uint32_t>(vertices.size() / stride);
    const auto faceCount = static_cast<uint32_t>(indices.size() / 3);
    if (!attributes.empty() && attributes.size() != faceCount)
        return fail("attribute count differs from the face count");
    // Later steps rely on this bound: indices narrow to 16 bits without loss, v + 1 cannot wrap,
    // and no index equals the UINT32_MAX marker.
    for (uint32_t i : indices)
        if (i >= vertexCount) return fail("an index addresses a vertex beyond the mesh");

    // Faces sorted by attribute, keeping their order within one attribute.
    std::vector<uint32_t> order(faceCount);
    std::iota(order.begin(), order.end(), 0u);
    auto attr = [&](uint32_t face) { return attributes.empty() ? 0u : attributes[face]; };
    // Attributes {2, 0, 2, 0} give the order 1, 3, 0, 2: subset 0 starts at face 0 and subset 2 at
    // face 2, with two faces each.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return attr(a) < attr(b); });

    std::unique_ptr<DeviceMesh> mesh(new DeviceMesh);
    mesh->m_Device = &device;
    mesh->m_Fvf = fvf;
    mesh->m_Stride = stride;
    mesh->m_VertexCount = vertexCount;
    mesh->m_FaceCount = faceCount;
    mesh->m_Vertices = device.CreateVertexBuffer(static_cast<uint32_t>(vertices.size()),
                                                 Usage::WriteOnly, fvf, pool);
    // 65535 vertices still take 16-bit indices, the highest being 65534; one more vertex switches
    // to 32-bit, so 0xFFFF is never stored as a 16-bit index.
    const bool wide = vertexCount > 0xFFFF;
    const uint32_t indexSize = wide ? 4 : 2;
    mesh->m_Indices = device.CreateIndexBuffer(faceCount * 3 * indexSize, Usage::WriteOnly,
                                               wide ? Format::Index32 : Format::Index16, pool);
    if (!mesh->m_Vertices || !mesh->m_Indices) return fail("the device refused the buffers");

    void* data = nullptr;
    mesh->m_Vertices->Lock(0, 0, &data);
    std::memcpy(data, vertices.data(), vertices.size());
    mesh->m_Vertices->Unlock();

    mesh->m_Indices->Lock(0, 0, &data);
    auto* out16 = static_cast<uint16_t*>(data);
    auto* out32 = static_cast<uint32_t*>(data);
    MeshSubset* current = nullptr;
    for (uint32_t n = 0; n < faceCount; ++n) {
        const uint32_t face = order[n];
        if (current == nullptr || current->attributeId != attr(face)) {
            // The start is n, the place in sorted order, not the caller's face number. UINT32_MAX
            // marks a subset that has no vertex yet.
            mesh->m_Subsets.push_back({attr(face), n, 0, UINT32_MAX, 0});
            current = &mesh->m_Subsets.back();
        }
        ++current->faceCount;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = indices[face * 3 + k];
            if (wide) {
                out32[n * 3 + k] = v;
            } else {
                out16[n * 3 + k] = static_cast<uint16_t>(v);
            }
            // The end is taken before vertexStart moves, or lowering the start would lose the old
            // end. Indices 7, 5, 9 give start 7 count 1, then start 5 count 3, then start 5 count
            // 5.
            const uint32_t end = current->vertexStart == UINT32_MAX
                                     ? v + 1
                                     : std::max(current->vertexStart + current->vertexCount, v + 1);
            current->vertexStart = std::min(current->vertexStart, v);
            current->vertexCount = end - current->vertexStart;
        }
    }
    mesh->m_Indices->Unlock();
    return mesh;
}

Result DeviceMesh::DrawSubset(uint32_t attributeId) {
    for (const MeshSubset& s : m_Subsets) {
        if (s.attributeId != attributeId) continue;
        m_Device->SetFVF(m_Fvf);
        m_Device->SetStreamSource(0, m_Vertices.get(), 0, m_Stride);
        m_Device->SetIndices(m_Indices.get());
        // The base vertex is 0 because the stored indices count from the start of the whole vertex
        // buffer.
        return m_Device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, s.vertexStart,
                                              s.vertexCount, s.faceStart * 3, s.faceCount);
    }
    return Result::Ok;
}

// The callback holds the span, not a copy of its bytes. If the sizes differ, only the shorter
// length is copied.
void DeviceMesh::KeepVerticesOnlyIn(std::span<const uint8_t> source) {
    m_Vertices->KeepOnlyTheSource([source](std::vector<uint8_t>& bytes) {
        std::memcpy(bytes.data(), source.data(), std::min(bytes.size(), source.size()));
    });
}

}  // namespace gfx
