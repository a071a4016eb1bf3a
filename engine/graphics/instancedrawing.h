#pragma once
// What the instanced draws share with the graphics frame: the frame's view-projection,
// the two per-instance vertex buffers with their CPU-side staging, and the binding of a
// mesh with its instance stream. The graphics system owns one and makes it the active
// one; without an active one the handlers draw nothing. Main thread only.
#include "engine/graphics/instancerecords.h"
#include "math/matrix4.h"
#include "platform/gpu/gpu.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class instancedDrawing
{
public:
    // Bytes of a new instance buffer; a draw that needs more grows its buffer first.
    static constexpr uint32_t instanceBufferBytes = 200000;

    virtual ~instancedDrawing();

    // The view matrix times the projection, stored transposed, as the vertex stages read it.
    matrix4 viewProjection;
    std::shared_ptr<gpu::Buffer> instanceBuffer;         // 96-byte records
    std::shared_ptr<gpu::Buffer> texturedInstanceBuffer; // 160-byte records
    // Grown to the largest draw seen and kept, so that drawing does not allocate.
    std::vector<instanceRecord> instanceStaging;
    std::vector<texturedInstanceRecord> texturedInstanceStaging;

    // A dynamic, CPU-written vertex buffer of `bytes` bytes; a failure is reported ("the
    // instance buffer could not be created.") and leaves it empty.
    void CreateInstanceBuffer(std::shared_ptr<gpu::Buffer>& buffer, uint32_t bytes = instanceBufferBytes);

    // Binds the named mesh's vertices at input slot 0 (stride 40) and, at slot 1, the
    // textured buffer (stride 160) for `layout` 1, else the untextured one (stride 96).
    // False, with nothing bound, when the mesh is absent or has no vertex buffer.
    bool SetMeshAndInstanceBuffers(const std::string& meshName, int32_t layout);

    // Copies `count` records from the staging array into the instance buffer (textured or
    // not), growing the buffer when they do not fit. False when there is no buffer or it
    // cannot be mapped (reported: "instance buffer could not be mapped to subresource.").
    bool CopyInstanceRecords(bool textured, uint32_t count);
};

void SetInstancedDrawing(instancedDrawing* drawing);
instancedDrawing* GetInstancedDrawing();

// Maps the buffer with discard, copies `length` bytes (at most the buffer's size) and
// unmaps it. False when there is no buffer or the map fails (reported: "constant buffer
// could not be mapped to subresource.").
bool UpdateConstantBuffer(gpu::Buffer* buffer, const void* source, size_t length);
