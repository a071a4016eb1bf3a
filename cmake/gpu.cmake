# The GPU layer over OpenGL (platform/gpu): declared by its issue.
