# Rendering and effects (subsystem 3): declared by its issue.
