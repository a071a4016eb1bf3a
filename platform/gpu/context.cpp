/*
 * Turns Direct3D-style binding calls into OpenGL state, sending most of it only when a draw needs
 * it. The setters keep shared references and, for most groups, raise a dirty flag; both draw calls
 * go through PrepareDraw, which decides whether the draw can happen, gets the linked program and
 * runs the Apply method of each marked group. Render targets, clears and buffer writes reach GL at
 * once. Code that changes GL state behind the flags has to mark the group it disturbed, as the
 * clears do, or the next draw runs with the wrong state.
 */
#include "platform/gpu/context.h"

#include "platform/gpu/devicestate.h"
#include "platform/gpu/status.h"

#include <cmath>
#include <cstring>

namespace gpu
{

using detail::CheckGL;
using detail::ClearGLErrors;
using detail::Diagnose;

namespace
{

// A factor not listed maps to GL_ONE, which leaves that side of the blend unscaled.
GLenum BlendFactor(Blend factor)
{
    switch (factor)
    {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::One:
    default:
        return GL_ONE;
    }
}

// A function not listed maps to GL_ALWAYS, so the depth test rejects nothing.
GLenum DepthFunc(ComparisonFunc func)
{
    switch (func)
    {
    case ComparisonFunc::Less:
        return GL_LESS;
    case ComparisonFunc::LessEqual:
        return GL_LEQUAL;
    case ComparisonFunc::Always:
    default:
        return GL_ALWAYS;
    }
}

// Null states stand for these, as in Direct3D: no blending, depth test on with LESS,
// back faces (counter-clockwise on screen) culled.
const BlendDesc kDefaultBlend{};
const DepthStencilDesc kDefaultDepth{};
const RasterizerDesc kDefaultRasterizer{};

// Turns the caller's raw pointer into a share of ownership, so the object lives as long as it is
// bound. The object must already belong to a shared_ptr, or shared_from_this throws; null gives an
// empty binding.
template <typename T> std::shared_ptr<T> Hold(T* object)
{
    return object ? object->shared_from_this() : nullptr;
}

} // namespace

DeviceContext::DeviceContext(std::shared_ptr<detail::DeviceState> state) : state(std::move(state))
{
    // Starting at the current epoch loses nothing, because every dirty flag starts out true and
    // the first draw sends those groups anyway.
    seenEpoch = this->state->stateEpoch;
}

// Compares textures, not views, so a target view and a shader-resource view of one texture are
// recognised as the same memory.
bool DeviceContext::BoundAsOutput(const Texture2D* texture) const
{
    if (!texture)
        return false;
    for (const auto& target : targets)
        if (target && target->texture.get() == texture)
            return true;
    return depthView && depthView->texture.get() == texture;
}

void DeviceContext::OMSetRenderTargets(uint32_t count, RenderTargetView* const* views,
                                       DepthStencilView* depth)
{
    if (count > kRenderTargetSlots)
    {
        Diagnose("more render targets than there are slots");
        count = kRenderTargetSlots;
    }
    // Walks every slot, not just the first count, so slots beyond count are unbound: setting one
    // target after two empties slot 1.
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i)
    {
        targets[i] = (i < count && views) ? Hold(views[i]) : nullptr;
        // Draws may write to the texture from now on, so its remembered clear colour no longer
        // describes it.
        if (targets[i])
            targets[i]->texture->holdsClear = false;
    }
    depthView = Hold(depth);

    // A texture is never read and written at once: its shader-resource bindings go.
    for (auto& resource : shaderResources)
        if (resource && BoundAsOutput(resource->texture.get()))
        {
            // The binding is dropped, not suspended: it must be set again after the texture stops
            // being a target.
            resource.reset();
            resourcesDirty = true;
        }
    // ApplyViewport measures from the bottom of the target, so new targets of another height need
    // a new GL viewport even if the caller's viewport stays the same.
    viewportDirty = true;
    if (state->Enter())
        ApplyFramebuffer();
}

// Rebuilds the one shared draw framebuffer from the recorded targets and notes in
// framebufferComplete whether PrepareDraw may use it. Empty slots attach texture 0, which removes
// what an earlier set of targets left there.
void DeviceContext::ApplyFramebuffer()
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->drawFramebuffer);
    GLenum drawBuffers[kRenderTargetSlots];
    GLsizei drawBufferCount = 0;
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i)
    {
        const GLuint texture = targets[i] ? targets[i]->texture->name : 0;
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, texture, 0);
        // Gaps are kept so that shader output i still lands in slot i. With only slot 1 filled the
        // list is GL_NONE, GL_COLOR_ATTACHMENT1 and the count is 2.
        drawBuffers[i] = texture ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (texture)
            drawBufferCount = static_cast<GLsizei>(i + 1);
    }
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depthView ? depthView->texture->name : 0, 0);
    if (drawBufferCount > 0)
        glDrawBuffers(drawBufferCount, drawBuffers);
    else
        glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    // With no colour target and no depth view this stays false, and draws are skipped without a
    // message.
    framebufferComplete = false;
    if (drawBufferCount > 0 || depthView)
    {
        const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
        framebufferComplete = status == GL_FRAMEBUFFER_COMPLETE;
        if (!framebufferComplete)
            Diagnose("the bound targets cannot be drawn into together (framebuffer status " +
                     std::to_string(status) + ")");
    }
}

void DeviceContext::OMSetBlendState(BlendState* blend, const float*, uint32_t)
{
    blendState = Hold(blend);
    blendDirty = true;
}

void DeviceContext::OMSetDepthStencilState(DepthStencilState* depth, uint32_t)
{
    depthState = Hold(depth);
    depthDirty = true;
}

void DeviceContext::RSSetState(RasterizerState* rasterizer)
{
    rasterizerState = Hold(rasterizer);
    rasterizerDirty = true;
}

void DeviceContext::RSSetViewports(uint32_t count, const Viewport* viewports)
{
    // With no viewport given the old values remain in the field, but PrepareDraw refuses to draw
    // until a new one arrives.
    hasViewport = count > 0 && viewports;
    if (hasViewport)
        viewport = viewports[0];
    viewportDirty = true;
}

void DeviceContext::ClearRenderTargetView(RenderTargetView* view, const float color[4])
{
    if (!view || !state->Enter())
        return;
    Texture2D& texture = *view->texture;
    // Draws into a bound target are not tracked one by one, so a bound texture is cleared each
    // time and never counts as still holding its colour.
    const bool bound = BoundAsOutput(&texture);
    // A target nothing has touched since its last clear to this colour holds it already:
    // on a software rasteriser every clear costs a pass over the whole target.
    if (!bound && texture.holdsClear && std::memcmp(texture.clearedTo, color, sizeof texture.clearedTo) == 0)
        return;
    // A clear writes every channel whatever the blend state's masks and scissor say.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view->framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // The clear below obeys the colour mask of draw buffer 0, which a blend state may have
    // narrowed.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearBufferfv(GL_COLOR, 0, color);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->drawFramebuffer);
    // The mask set above has replaced the blend state's, so the next draw must send that again.
    // The scissor needs no mark, since ApplyRasterizer turns it off as well.
    blendDirty = true;
    // Two clears to the same colour while unbound cost one: the second finds this flag and the
    // matching bytes and returns early. Binding the texture as a target resets it.
    texture.holdsClear = !bound;
    std::memcpy(texture.clearedTo, color, sizeof texture.clearedTo);
}

void DeviceContext::ClearDepthStencilView(DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t)
{
    if (!view || (clearFlags & ClearDepth) == 0 || !state->Enter())
        return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view->framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // GL depth clears obey the depth mask, which a read-only depth state leaves off. It is opened
    // here, and depthDirty below has the next draw put the state's own mask back.
    glDepthMask(GL_TRUE);
    glClearBufferfv(GL_DEPTH, 0, &depth);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->drawFramebuffer);
    depthDirty = true;
}

void DeviceContext::IASetInputLayout(InputLayout* layout)
{
    inputLayout = Hold(layout);
    inputDirty = true;
}

void DeviceContext::IASetPrimitiveTopology(PrimitiveTopology newTopology)
{
    // Needs no dirty flag, because the draw calls pass the topology to GL themselves.
    topology = newTopology;
}

void DeviceContext::IASetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                                       const uint32_t* strides, const uint32_t* offsets)
{
    for (uint32_t i = 0; i < count && startSlot + i < kInputSlots; ++i)
    {
        Buffer* buffer = buffers ? buffers[i] : nullptr;
        if (buffer && (buffer->desc.bindFlags & BindVertexBuffer) == 0)
        {
            Diagnose("a buffer without the vertex-buffer bind flag bound as a vertex buffer binds nothing");
            buffer = nullptr;
        }
        const uint32_t slot = startSlot + i;
        // Null is stored too, so a refused buffer or a null entry empties the slot instead of
        // leaving the former buffer in it.
        vertexBuffers[slot] = Hold(buffer);
        vertexStrides[slot] = strides ? strides[i] : 0;
        vertexOffsets[slot] = offsets ? offsets[i] : 0;
    }
    // GL's attribute pointers capture buffer, stride and offset together, so a change to one of
    // them means ApplyInput must set the pointers again.
    inputDirty = true;
}

void DeviceContext::VSSetShader(VertexShader* shader)
{
    // No flag is raised: PrepareDraw looks up the program for the current pair of shaders at each
    // draw and compares it with the applied one.
    vertexShader = Hold(shader);
}

void DeviceContext::PSSetShader(PixelShader* shader)
{
    pixelShader = Hold(shader);
}

namespace
{

// Fills the slot array of either shader stage. It raises no flag because ApplyConstantBuffers runs
// at each draw and compares buffer names itself. Entries past the last slot are ignored.
void SetConstants(std::shared_ptr<Buffer>* slots, uint32_t startSlot, uint32_t count, Buffer* const* buffers)
{
    for (uint32_t i = 0; i < count && startSlot + i < kConstantBufferSlots; ++i)
    {
        Buffer* buffer = buffers ? buffers[i] : nullptr;
        if (buffer && (buffer->GetDesc().bindFlags & BindConstantBuffer) == 0)
        {
            Diagnose(
                "a buffer without the constant-buffer bind flag bound as a constant buffer binds nothing");
            buffer = nullptr;
        }
        slots[startSlot + i] = Hold(buffer);
    }
}

} // namespace

void DeviceContext::VSSetConstantBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers)
{
    SetConstants(vertexConstants, startSlot, count, buffers);
}

void DeviceContext::PSSetConstantBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers)
{
    SetConstants(pixelConstants, startSlot, count, buffers);
}

void DeviceContext::PSSetShaderResources(uint32_t startSlot, uint32_t count, ShaderResourceView* const* views)
{
    for (uint32_t i = 0; i < count && startSlot + i < kShaderResourceSlots; ++i)
    {
        ShaderResourceView* view = views ? views[i] : nullptr;
        // A texture bound as an output cannot be read at the same time.
        if (view && BoundAsOutput(view->texture.get()))
            view = nullptr;
        // A refused view leaves the slot null even after the texture stops being a target. To draw
        // into a texture and then sample it, change the targets first and set the resource
        // afterwards.
        shaderResources[startSlot + i] = Hold(view);
    }
    resourcesDirty = true;
}

void DeviceContext::PSSetSamplers(uint32_t startSlot, uint32_t count, SamplerState* const* newSamplers)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Samplers before the limit stay bound; the first one past it ends the loop, so one call
        // reports at most once.
        if (startSlot + i >= kSamplerSlots)
        {
            Diagnose("only sampler slot 0 exists; every texture is sampled through it");
            break;
        }
        samplers[startSlot + i] = Hold(newSamplers ? newSamplers[i] : nullptr);
    }
    samplersDirty = true;
}

Status DeviceContext::Map(Buffer* buffer, void** data)
{
    // Cleared before the checks, so a caller finds null after each failure and not an old pointer.
    if (data)
        *data = nullptr;
    if (!buffer || !data)
        return Fail(kInvalidArgument, "mapping no buffer, or to nowhere");
    if (buffer->desc.usage != Usage::Dynamic || (buffer->desc.cpuAccessFlags & CpuAccessWrite) == 0)
        return Fail(kInvalidArgument, "only dynamic buffers with CPU write access can be mapped");
    if (buffer->mapped)
        return Fail(kInvalidArgument, "the buffer is mapped already");
    if (!state->Enter())
        return Fail(kDeviceLost);
    // Drops errors left by earlier GL calls, so that CheckGL below reports only on this mapping.
    ClearGLErrors();
    // The copy-write binding point is used by no draw and belongs to no vertex array, so binding
    // here disturbs nothing that the dirty flags describe.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    // Invalidating discards the old contents: bytes the caller does not write are undefined, so a
    // partial update has to rewrite the whole buffer.
    void* pointer = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, buffer->desc.byteWidth,
                                     GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (!pointer)
    {
        Status status = CheckGL("mapping a buffer");
        // GL can return null without raising an error, so a clean error check still has to end in
        // a failure.
        return Failed(status) ? status : Fail(kMapFailed);
    }
    // While this is set, a second Map fails and PrepareDraw skips draws that have the buffer
    // bound.
    buffer->mapped = true;
    *data = pointer;
    return kOk;
}

void DeviceContext::Unmap(Buffer* buffer)
{
    if (!buffer || !buffer->mapped || !state->Enter())
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    buffer->mapped = false;
}

void DeviceContext::UpdateSubresource(Buffer* buffer, const void* data)
{
    if (!buffer || !data)
        return;
    if (buffer->desc.usage != Usage::Default)
    {
        Diagnose("only default-usage buffers take UpdateSubresource; dynamic ones are mapped");
        return;
    }
    if (!state->Enter())
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    // Reads byteWidth bytes from data, so the caller's block must be at least that long.
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, buffer->desc.byteWidth, data);
}

void DeviceContext::Draw(uint32_t vertexCount, uint32_t startVertex)
{
    if (vertexCount == 0 || !PrepareDraw(0))
        return;
    // Whatever is not a line strip is drawn as triangles; PrepareDraw has already turned Undefined
    // away.
    glDrawArrays(topology == PrimitiveTopology::LineStrip ? GL_LINE_STRIP : GL_TRIANGLES,
                 static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
}

void DeviceContext::DrawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount,
                                  uint32_t startVertex, uint32_t startInstance)
{
    // The first instance goes to PrepareDraw because glDrawArraysInstanced has no parameter for
    // it; ApplyInput builds it into the attribute offsets instead.
    if (vertexCountPerInstance == 0 || instanceCount == 0 || !PrepareDraw(startInstance))
        return;
    glDrawArraysInstanced(topology == PrimitiveTopology::LineStrip ? GL_LINE_STRIP : GL_TRIANGLES,
                          static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCountPerInstance),
                          static_cast<GLsizei>(instanceCount));
}

// Brings GL up to date with the recorded bindings. False means the draw is to be skipped. The
// checks come before the Apply calls, so a refused draw leaves its dirty flags raised for the next
// one.
bool DeviceContext::PrepareDraw(uint32_t startInstance)
{
    if (!state->Enter())
        return false;
    // A new epoch means that what this context remembers of GL no longer holds. This must come
    // before the program comparison and the flag checks, which rely on that memory.
    if (seenEpoch != state->stateEpoch)
    {
        seenEpoch = state->stateEpoch;
        MarkAllDirty();
    }
    // A missing pixel shader is no obstacle: the program is then requested with zeros for that
    // stage.
    if (topology == PrimitiveTopology::Undefined || !vertexShader || !hasViewport || !framebufferComplete)
        return false;

    for (const auto& buffer : vertexBuffers)
        if (buffer && buffer->mapped)
        {
            Diagnose("a draw reads a vertex buffer that is still mapped; it is skipped");
            return false;
        }
    // Looks at every slot of both stages, including ones the current program does not read.
    for (const auto* slots : {vertexConstants, pixelConstants})
        for (uint32_t i = 0; i < kConstantBufferSlots; ++i)
            if (slots[i] && slots[i]->mapped)
            {
                Diagnose("a draw reads a constant buffer that is still mapped; it is skipped");
                return false;
            }

    // GL may give a deleted shader's name to a new one, so the name alone would not identify a
    // shader; the serial goes with it. The result is a reference, so the reported flag set below
    // stays with the entry.
    detail::linkedProgram& program =
        state->Program(vertexShader->name, vertexShader->serial, pixelShader ? pixelShader->name : 0,
                       pixelShader ? pixelShader->serial : 0);
    if (!program.program)
    {
        // Limits the message to one for each failed program instead of one for each draw.
        if (!program.reported)
            Diagnose("the shader stages did not link; their draws are skipped: " + program.log);
        program.reported = true;
        return false;
    }
    if (appliedProgram != program.program)
    {
        glUseProgram(program.program);
        appliedProgram = program.program;
    }
    if (viewportDirty)
        ApplyViewport();
    if (blendDirty)
        ApplyBlend();
    if (depthDirty)
        ApplyDepth();
    if (rasterizerDirty)
        ApplyRasterizer();
    // Runs at every draw, since another program can have other blocks even when no buffer was
    // rebound.
    ApplyConstantBuffers(program);
    if (resourcesDirty)
        ApplyShaderResources();
    if (samplersDirty)
        ApplySamplers();
    // The start instance is part of the attribute offsets, so a draw from another instance needs
    // new pointers even with unchanged buffers.
    if (inputDirty || startInstance != appliedStartInstance)
        ApplyInput(startInstance);
    return true;
}

void DeviceContext::ApplyViewport()
{
    // GL counts rows from the bottom of the target; the viewport's origin is its top.
    uint32_t targetHeight = 0;
    // The first filled colour slot gives the height; the depth view counts only when there is no
    // colour target.
    for (const auto& target : targets)
        if (target)
        {
            targetHeight = target->texture->desc.height;
            break;
        }
    if (targetHeight == 0 && depthView)
        targetHeight = depthView->texture->desc.height;
    // In a target 720 high, a viewport with top 100 and height 200 ends at row 300 from the top,
    // so its GL origin is 720 - 300 = 420.
    const float bottom = static_cast<float>(targetHeight) - (viewport.topLeftY + viewport.height);
    glViewport(static_cast<GLint>(std::lround(viewport.topLeftX)), static_cast<GLint>(std::lround(bottom)),
               static_cast<GLsizei>(std::lround(viewport.width)),
               static_cast<GLsizei>(std::lround(viewport.height)));
    glDepthRange(viewport.minDepth, viewport.maxDepth);
    viewportDirty = false;
}

void DeviceContext::ApplyBlend()
{
    const BlendDesc& desc = blendState ? blendState->desc : kDefaultBlend;
    for (GLuint i = 0; i < kRenderTargetSlots; ++i)
    {
        // Without independent blending, entry 0 governs every slot and the others are ignored.
        const RenderTargetBlendDesc& t =
            desc.independentBlendEnable ? desc.renderTarget[i] : desc.renderTarget[0];
        if (t.blendEnable)
            glEnablei(GL_BLEND, i);
        else
            glDisablei(GL_BLEND, i);
        glBlendFuncSeparatei(i, BlendFactor(t.srcBlend), BlendFactor(t.destBlend),
                             BlendFactor(t.srcBlendAlpha), BlendFactor(t.destBlendAlpha));
        glBlendEquationSeparatei(i, GL_FUNC_ADD, GL_FUNC_ADD);
        const uint8_t m = t.renderTargetWriteMask;
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a mask of 7 writes colour and keeps
        // the target's alpha. The mask holds with blending off too.
        glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
    blendDirty = false;
}

void DeviceContext::ApplyDepth()
{
    const DepthStencilDesc& desc = depthState ? depthState->desc : kDefaultDepth;
    if (desc.depthEnable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(DepthFunc(desc.depthFunc));
        glDepthMask(desc.depthWriteMask == DepthWriteMask::All ? GL_TRUE : GL_FALSE);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
        // GL writes no depth while the test is disabled; the mask is set to agree with that.
        glDepthMask(GL_FALSE);
    }
    glDisable(GL_STENCIL_TEST);
    depthDirty = false;
}

void DeviceContext::ApplyRasterizer()
{
    const RasterizerDesc& desc = rasterizerState ? rasterizerState->desc : kDefaultRasterizer;
    // Culling has three outcomes: None turns it off, Front removes front faces, and other values
    // remove back faces.
    if (desc.cullMode == CullMode::None)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.cullMode == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // The image is upright in both APIs, so clockwise on screen is clockwise to GL too.
    glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
    // The sense is reversed: GL_DEPTH_CLAMP switches near and far clipping off, so it is enabled
    // when the state asks for no clipping.
    if (desc.depthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_SCISSOR_TEST);
    rasterizerDirty = false;
}

void DeviceContext::ApplyConstantBuffers(const detail::linkedProgram& program)
{
    for (const detail::programBlock& block : program.blocks)
    {
        // Both stages share one range of binding points. Those below the base are vertex slots;
        // from the base up they are pixel slots, so base + 2 reads pixelConstants[2].
        const Buffer* buffer = block.binding < detail::kPixelBlockBindingBase
                                   ? vertexConstants[block.binding].get()
                                   : pixelConstants[block.binding - detail::kPixelBlockBindingBase].get();
        // A missing buffer, or one too small for the block, reads as zeros.
        const GLuint name = buffer && buffer->desc.byteWidth >= static_cast<uint32_t>(block.size)
                                ? buffer->name
                                : state->zeroUniformBuffer;
        // Bindings already in place are skipped, which matters because this loop runs for each
        // draw.
        if (appliedBlocks[block.binding] != name)
        {
            glBindBufferBase(GL_UNIFORM_BUFFER, block.binding, name);
            appliedBlocks[block.binding] = name;
        }
    }
}

void DeviceContext::ApplyShaderResources()
{
    // Every unit is set, with blackTexture in the empty ones, so no unit keeps a texture from an
    // earlier binding.
    for (GLuint unit = 0; unit < kShaderResourceSlots; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D,
                      shaderResources[unit] ? shaderResources[unit]->texture->name : state->blackTexture);
    }
    // Leaves unit 0 active, so a later glBindTexture that selects no unit acts there.
    glActiveTexture(GL_TEXTURE0);
    resourcesDirty = false;
}

void DeviceContext::ApplySamplers()
{
    // Sampler slot 0 serves all texture units, whatever texture each one holds.
    const GLuint sampler = samplers[0] ? samplers[0]->name : state->defaultSampler;
    for (GLuint unit = 0; unit < kShaderResourceSlots; ++unit)
        glBindSampler(unit, sampler);
    samplersDirty = false;
}

void DeviceContext::ApplyInput(uint32_t startInstance)
{
    // Core-profile GL refuses to draw without a vertex array, so even a draw that takes no vertex
    // input binds one.
    if (!inputLayout)
        glBindVertexArray(state->emptyVertexArray);
    else
    {
        // Must be bound first: the attribute calls below write into whichever vertex array is
        // current.
        glBindVertexArray(inputLayout->vertexArray);
        for (GLuint location = 0; location < inputLayout->elements.size(); ++location)
        {
            const InputLayout::element& e = inputLayout->elements[location];
            const Buffer* buffer = vertexBuffers[e.slot].get();
            if (!buffer)
            {
                // An element without a buffer reads zeros.
                glDisableVertexAttribArray(location);
                // A disabled array reads this constant instead. All four parts are given because
                // GL's initial value has w = 1.
                glVertexAttrib4f(location, 0, 0, 0, 0);
                continue;
            }
            const uint32_t stride = vertexStrides[e.slot];
            // With buffer offset 64, element offset 12, stride 32 and start instance 3, a
            // per-instance element begins at 64 + 12 + 96 = 172, a per-vertex one at 76. The sum
            // is made in uintptr_t, so on a 64-bit platform it does not wrap at 32 bits.
            const uintptr_t offset = uintptr_t{vertexOffsets[e.slot]} + e.offset +
                                     (e.perInstance ? uintptr_t{startInstance} * stride : 0);
            // glVertexAttribPointer records the buffer bound here, so this has to come before it.
            glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
            glVertexAttribPointer(location, e.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(offset));
            // A divisor of 0 advances the attribute with each vertex; n advances it once every n
            // instances.
            glVertexAttribDivisor(location, e.perInstance ? e.stepRate : 0);
            glEnableVertexAttribArray(location);
        }
    }
    appliedStartInstance = startInstance;
    inputDirty = false;
}

// Forgets what GL is thought to hold. The framebuffer has no flag among these, so ClearState and
// InvalidateState send it themselves.
void DeviceContext::MarkAllDirty()
{
    viewportDirty = blendDirty = depthDirty = rasterizerDirty = true;
    inputDirty = resourcesDirty = samplersDirty = true;
    // Zero names no GL program or buffer, so the comparisons in PrepareDraw and
    // ApplyConstantBuffers find a difference and bind again.
    appliedProgram = 0;
    for (uint32_t& name : appliedBlocks)
        name = 0;
}

void DeviceContext::ClearState()
{
    for (auto& target : targets)
        target.reset();
    depthView.reset();
    blendState.reset();
    depthState.reset();
    rasterizerState.reset();
    hasViewport = false;
    inputLayout.reset();
    topology = PrimitiveTopology::Undefined;
    for (uint32_t i = 0; i < kInputSlots; ++i)
    {
        vertexBuffers[i].reset();
        vertexStrides[i] = vertexOffsets[i] = 0;
    }
    vertexShader.reset();
    pixelShader.reset();
    for (auto& buffer : vertexConstants)
        buffer.reset();
    for (auto& buffer : pixelConstants)
        buffer.reset();
    for (auto& view : shaderResources)
        view.reset();
    for (auto& sampler : samplers)
        sampler.reset();
    MarkAllDirty();
    // With the targets gone, this detaches their textures from the draw framebuffer and leaves it
    // marked incomplete, so nothing is drawn until targets are set.
    if (state->Enter())
        ApplyFramebuffer();
}

void DeviceContext::InvalidateState()
{
    // Marked before the device is entered, so if that fails a later draw still sends everything.
    // The bindings themselves are kept.
    MarkAllDirty();
    if (!state->Enter())
        return;
    state->ApplyDeviceDefaults();
    ApplyFramebuffer();
}

Status DeviceContext::ReadPixels(const Texture2D& texture, std::vector<float>& texels)
{
    // Emptied first, so each failure path leaves the caller with no texels instead of old ones.
    texels.clear();
    if (!state->Enter())
        return Fail(kDeviceLost);
    detail::glTextureFormat f;
    detail::TextureFormat(texture.desc.format, f);
    const GLenum attachment = f.depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
    ClearGLErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state->readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture.name, 0);
    // A depth texture leaves no colour attachment to read from, so the colour read buffer is
    // switched off for it.
    glReadBuffer(f.depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    Status status = kOk;
    if (const GLenum complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER);
        complete != GL_FRAMEBUFFER_COMPLETE)
        status = Fail(kIncompleteFramebuffer, "the texture cannot be read back");
    else
    {
        const size_t width = texture.desc.width, height = texture.desc.height;
        const size_t perTexel = f.depth ? 1 : 4;
        std::vector<float> rows(width * height * perTexel);
        // Floats are 4 bytes wide, so GL's default pack alignment of 4 adds no padding between
        // rows.
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                     f.depth ? GL_DEPTH_COMPONENT : GL_RGBA, GL_FLOAT, rows.data());
        status = CheckGL("reading a texture back");
        if (!Failed(status))
        {
            texels.resize(rows.size());
            const size_t pitch = width * perTexel;
            for (size_t row = 0; row < height; ++row)
            {
                // Rows stored bottom-up are turned over: in a texture 4 high, output row 0 comes
                // from row 3. Other textures are copied in order.
                const size_t source = texture.RowsBottomUp() ? height - 1 - row : row;
                std::memcpy(&texels[row * pitch], &rows[source * pitch], pitch * sizeof(float));
            }
        }
    }
    // Also reached after a failure. A texture left attached would still be there when the next
    // read uses the other attachment point.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    return status;
}

} // namespace gpu
