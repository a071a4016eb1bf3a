#include "engine/graphics/magnethandlers.h"

MagStrVectorfieldShaderHandler::MagStrVectorfieldShaderHandler()
{
    shadingType = ShadingType::MagnetEffect;
}

std::shared_ptr<shaderHandler> MagStrVectorfieldShaderHandler::Clone() const
{
    return ShareHandler(*this);
}

bool MagStrVectorfieldShaderHandler::Differs(const shaderHandler& other) const
{
    if (BaseDiffers(other))
        return true;
    const auto& o = static_cast<const MagStrVectorfieldShaderHandler&>(other);
    if (innerOffset != o.innerOffset || outerOffset != o.outerOffset || warpStrength != o.warpStrength ||
        magnetRange != o.magnetRange || magneticPole != o.magneticPole)
        return true;
    for (int i = 0; i < 3; ++i)
        if (strengthPadding[i] != o.strengthPadding[i])
            return true;
    const magnetPixelBlock& a = pixelBlock;
    const magnetPixelBlock& b = o.pixelBlock;
    if (a.magneticPole != b.magneticPole || a.warpFrequency != b.warpFrequency ||
        a.warpOffset != b.warpOffset || a.warpSpeed != b.warpSpeed || a.color != b.color)
        return true;
    for (int i = 0; i < 4; ++i)
        if (a.warpStrength[i] != b.warpStrength[i])
            return true;
    return false;
}

std::string MagStrVectorfieldShaderHandler::GetMeshName() const
{
    return meshName;
}

vTBasedFieldLinesShaderHandler::vTBasedFieldLinesShaderHandler()
{
    shadingType = ShadingType::MagFieldLines;
}

std::shared_ptr<shaderHandler> vTBasedFieldLinesShaderHandler::Clone() const
{
    return ShareHandler(*this);
}

std::string vTBasedFieldLinesShaderHandler::GetMeshName() const
{
    return meshName;
}
