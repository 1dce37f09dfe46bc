// The reference of the page-load benchmark: a module of about 1 MB (mostly the padding
// beside it) that draws one textured quad on its canvas in its first animation frame and
// then notes the time of that frame on the page.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "padding.h"

static const char* const kVertexShader =
    "attribute vec2 position;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  uv = position * 0.5 + 0.5;\n"
    "  gl_Position = vec4(position * 0.8, 0.0, 1.0);\n"
    "}\n";
static const char* const kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D picture;\n"
    "varying vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(picture, uv); }\n";

enum { kTextureSize = 64 };

static GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, 0);
    glCompileShader(shader);
    return shader;
}

static void setUpQuad(void) {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    glUseProgram(program);

    static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);

    // The texture's pixels are the start of the padding, which keeps the padding linked in.
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, kPadding);
}

static EM_BOOL drawFrame(double time, void* data) {
    (void)time;
    (void)data;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EM_ASM(window.referenceFrameAt = performance.now(););
    return EM_FALSE;
}

int main(void) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // One quad needs no extension, and enabling them all costs time at start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    setUpQuad();
    emscripten_request_animation_frame(drawFrame, 0);
    return 0;
}
