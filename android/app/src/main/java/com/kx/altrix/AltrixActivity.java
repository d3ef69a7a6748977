package com.kx.altrix;

import org.libsdl.app.SDLActivity;

/** SDL's activity running the game's native library. */
public class AltrixActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "altrix"};
    }
}
