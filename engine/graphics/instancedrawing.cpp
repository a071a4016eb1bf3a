/*
 * Feeds the instanced draws: records staged on the CPU are copied into one of two dynamic vertex
 * buffers, which are then bound beside a mesh. Copying must come before binding, because a copy
 * that outgrows its buffer puts a new one in its place, and an earlier binding would still name
 * the old one. Constant buffers go through the same map-and-copy path. One drawing at a time is
 * active, reached through a pointer that owns nothing.
 */
#include "engine/graphics/instancedrawing.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/mesh.h"
#include "engine/trace.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{

const char* const kCategory = "GraphicsSystem";

// Not owned, and null until one is set, so users of GetInstancedDrawing must test it. The
// destructor clears it to keep it from dangling.
instancedDrawing* active = nullptr;

// Maps `buffer`, copies `bytes` from `source` and unmaps it.
bool MapAndCopy(gpu::Buffer* buffer, const void* source, size_t bytes, const char* failure)
{
    if (!buffer || !d3dContext)
        return false;
    void* mapped = nullptr;
    const gpu::Status status = d3dContext->Map(buffer, &mapped);
    // A map that reports success but yields no pointer also counts as failed. Its status would
    // read as success in the report, so kMapFailed is passed instead.
    if (gpu::Failed(status) || !mapped)
    {
        TraceHResult(0, failure, kCategory, gpu::Failed(status) ? status : gpu::kMapFailed);
        return false;
    }
    // An empty staging vector may hand over a null source, which memcpy does not allow even for
    // zero bytes.
    if (bytes > 0)
        std::memcpy(mapped, source, bytes);
    d3dContext->Unmap(buffer);
    return true;
}

} // namespace

instancedDrawing::~instancedDrawing()
{
    // Only the active drawing clears the pointer; destroying another one leaves the current choice
    // in place.
    if (active == this)
        active = nullptr;
}

void instancedDrawing::CreateInstanceBuffer(std::shared_ptr<gpu::Buffer>& buffer, uint32_t bytes)
{
    buffer.reset();
    if (!d3dDevice)
        return;
    gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    // Dynamic usage together with CPU write access is what allows the buffer to be mapped and
    // rewritten for each draw.
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = gpu::BindVertexBuffer;
    desc.cpuAccessFlags = gpu::CpuAccessWrite;
    const gpu::Status status = d3dDevice->CreateBuffer(desc, nullptr, buffer);
    if (gpu::Failed(status))
    {
        TraceHResult(0, "the instance buffer could not be created.", kCategory, status);
        buffer.reset();
    }
}

bool instancedDrawing::SetMeshAndInstanceBuffers(const std::string& meshName, int32_t layout)
{
    if (!d3dContext)
        return false;
    const std::shared_ptr<mesh>& shape = meshFactory.Get(meshName);
    if (!shape || !shape->vertexBuffer)
        return false;
    // Any layout other than 1 selects the untextured stream. The stride must match the record type
    // that CopyInstanceRecords wrote, or the instances would be read from wrong offsets.
    const bool textured = layout == 1;
    gpu::Buffer* buffers[2] = {shape->vertexBuffer.get(),
                               textured ? texturedInstanceBuffer.get() : instanceBuffer.get()};
    const uint32_t strides[2] = {
        static_cast<uint32_t>(sizeof(vertex)),
        static_cast<uint32_t>(textured ? sizeof(texturedInstanceRecord) : sizeof(instanceRecord))};
    const uint32_t offsets[2] = {0, 0};
    d3dContext->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    return true;
}

bool instancedDrawing::CopyInstanceRecords(bool textured, uint32_t count)
{
    // A reference to the member, so that growing below replaces the drawing's own buffer.
    std::shared_ptr<gpu::Buffer>& buffer = textured ? texturedInstanceBuffer : instanceBuffer;
    const size_t recordBytes = textured ? sizeof(texturedInstanceRecord) : sizeof(instanceRecord);
    const void* source = textured ? static_cast<const void*>(texturedInstanceStaging.data())
                                  : static_cast<const void*>(instanceStaging.data());
    const size_t staged = textured ? texturedInstanceStaging.size() : instanceStaging.size();
    // The count may not exceed what was staged, or the copy would read past the end of the vector.
    if (!buffer || count > staged)
        return false;
    const size_t bytes = recordBytes * count;
    // Buffer sizes are 32-bit, so a larger total is refused here before the casts below could cut
    // it short.
    if (bytes > std::numeric_limits<uint32_t>::max())
        return false;
    // A 200000-byte buffer holds 2083 untextured records (199968 bytes). With 2084 the need is
    // 200064, and the new size is the larger of that and 300000, so 300000.
    if (bytes > buffer->GetDesc().byteWidth)
    {
        // Grow by at least half again, so that a rising count does not remake it each draw.
        const size_t grown =
            std::max<size_t>(bytes, buffer->GetDesc().byteWidth + buffer->GetDesc().byteWidth / 2);
        std::shared_ptr<gpu::Buffer> larger;
        CreateInstanceBuffer(
            larger, static_cast<uint32_t>(std::min<size_t>(grown, std::numeric_limits<uint32_t>::max())));
        if (!larger)
            return false; // the draw is skipped; the old buffer stays for smaller ones
        buffer = std::move(larger);
    }
    return MapAndCopy(buffer.get(), source, bytes, "instance buffer could not be mapped to subresource.");
}

void SetInstancedDrawing(instancedDrawing* drawing)
{
    active = drawing;
}

instancedDrawing* GetInstancedDrawing()
{
    return active;
}

bool UpdateConstantBuffer(gpu::Buffer* buffer, const void* source, size_t length)
{
    if (!buffer)
        return false;
    // A source longer than the buffer is cut to the buffer's size, so the copy cannot run past the
    // mapped memory.
    return MapAndCopy(buffer, source, std::min<size_t>(length, buffer->GetDesc().byteWidth),
                      "constant buffer could not be mapped to subresource.");
}
