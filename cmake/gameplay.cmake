# Gameplay (subsystem 5): declared by its issue.
