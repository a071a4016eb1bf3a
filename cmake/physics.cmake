# Physics and collision (subsystem 2): declared by its issue.
