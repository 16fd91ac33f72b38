// Outline of a running block's body piece: pixels outside the picture but within outlineSize of
// it take outlineColor; the picture itself is tinted with foregroundColor.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float outlineSize;
uniform vec3 outlineColor;
uniform vec2 textureSize;
uniform vec3 foregroundColor;

const float kThreshold = 0.5;

float alphaAround(vec2 step) {
    float alpha = 0.0;
    for (int i = 0; i < 12; ++i) {
        float angle = 6.2831853 * float(i) / 12.0;
        vec2 offset = vec2(cos(angle), sin(angle)) * step;
        alpha = max(alpha, texture2D(CC_Texture0, v_texCoord + offset).a);
    }
    return alpha;
}

void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    vec2 step = vec2(outlineSize) / textureSize;
    if (colour.a >= kThreshold) {
        gl_FragColor = vec4(colour.rgb * foregroundColor, colour.a) * v_fragmentColor;
        return;
    }
    float around = alphaAround(step);
    gl_FragColor = around >= kThreshold ? vec4(outlineColor, around) * v_fragmentColor : colour * v_fragmentColor;
}
