"""The missing-frame fallback. "empty.png" is a loose file (not only a sheet
frame), so the texture lookup's fallback `createSprite("empty.png")` finds it
on disk and can never recurse: a fully transparent 2 x 2 picture."""
import kit

FAMILY = "fallback"


def build(db):
    return [kit.Image("empty.png", 2, 2, lambda ctx, w, h: None)]
