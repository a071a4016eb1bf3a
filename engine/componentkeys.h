#pragma once
// The component-type keys: the names of an entity's components and of their JSON members.

namespace ct
{
inline constexpr const char* transform = "ct_transform";
inline constexpr const char* physics = "ct_physics";
inline constexpr const char* renderer = "ct_renderer";
inline constexpr const char* behaviorBundle = "ct_behavior_bundle";
inline constexpr const char* animation = "ct_animation";
inline constexpr const char* sound = "ct_sound";
inline constexpr const char* collisionTable = "ct_collision_table";
inline constexpr const char* button = "ct_button";
inline constexpr const char* parent = "ct_parent";
inline constexpr const char* particleEmitters = "ct_particleEmitters";
inline constexpr const char* animationSfx = "ct_animationSfx";
inline constexpr const char* animationParticles = "ct_animationParticles";
inline constexpr const char* cameraWeight = "ct_cameraWeight";
// Added to behaviour entities at run time; never read from or written to files.
inline constexpr const char* mailbox = "ct_mailbox";
} // namespace ct
