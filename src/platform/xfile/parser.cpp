/*
 * Reads a token stream by recursive descent and returns one MeshPart for each Mesh it meets at top
 * level or in frames. ParseFile hands each data object to ParseObject, which goes down through
 * frames; each frame gathers its own parts and applies its matrix when it closes, so matrices act
 * from the innermost frame outwards. The methods share one token of lookahead and a map of named
 * materials, filled as the file is read, so a material must be defined before it is referred to.
 * Any fault ends the parse with a ParseError.
 */
#include "platform/xfile/parser.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/xfile/parse_error.h"

namespace xfile {
namespace {

// Frames nest by recursion; deeper files are refused rather than risking the stack.
constexpr int kMaxFrameDepth = 64;

using Matrix = std::array<float, 16>;  // row-major, row vectors: p' = p * M

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Methods for a body expect its opening brace to be consumed already and take the closing one
// themselves. Tokens must be drawn through Next() and Peek(), as a direct read of tokens_ would
// skip past a token held in peeked_.
class Parser {
public:
    explicit Parser(Tokenizer& tokens) : tokens_(tokens) {}

    std::vector<MeshPart> ParseFile() {
        std::vector<MeshPart> parts;
        for (;;) {
            Token t = Next();
            switch (t.kind) {
                case TokenKind::End:
                    return parts;
                case TokenKind::Template:
                    SkipTemplate();
                    break;
                case TokenKind::Name:
                    ParseObject(t.text, 0, parts);
                    break;
                default:
                    throw ParseError(tokens_.Where() + ": expected a template or a data object");
            }
        }
    }

private:
    // --- tokens -------------------------------------------------------------------------------

    Token Next() {
        if (peeked_) {
            Token t = std::move(*peeked_);
            // Moving the token out leaves the optional engaged, so without the reset the emptied
            // token would be returned again.
            peeked_.reset();
            return t;
        }
        return tokens_.Next();
    }

    // Repeated calls give the same token. The reference holds only until Next() takes it.
    const Token& Peek() {
        if (!peeked_) peeked_ = tokens_.Next();
        return *peeked_;
    }

    [[noreturn]] void Fail(const std::string& what) {
        // The position is the tokenizer's at the moment of failure, not one stored with the token
        // at fault.
        throw ParseError(tokens_.Where() + ": " + what);
    }

    void Expect(TokenKind kind, const char* what) {
        if (Next().kind != kind) Fail(std::string("expected ") + what);
    }

    int64_t ReadInteger(const std::string& what) {
        Token t = Next();
        if (t.kind == TokenKind::End) Fail("file ends inside " + what);
        if (t.kind != TokenKind::Integer) Fail("expected a whole number for " + what);
        return t.integer;
    }

    uint32_t ReadUInt(const std::string& what) {
        const int64_t v = ReadInteger(what);
        // The token's integer is wider than the result; without this test -1 would become
        // 4294967295.
        if (v < 0 || v > UINT32_MAX) Fail(what + " out of range: " + std::to_string(v));
        return static_cast<uint32_t>(v);
    }

    // A count of items that take at least `numbersEach` numbers each: it cannot exceed what the
    // rest of the input can hold, so no allocation is larger than the file warrants.
    uint32_t ReadCount(const std::string& what, uint64_t numbersEach) {
        const uint32_t n = ReadUInt(what);
        // For 1000 vertices of 3 numbers each, at least 3000 must remain. This is a rough bound
        // and not proof that the numbers are there; running out later is caught as each one is
        // read.
        if (static_cast<uint64_t>(n) * numbersEach > tokens_.Remaining()) {
            Fail(what + " " + std::to_string(n) + " is more than the file holds");
        }
        return n;
    }

    uint32_t ReadIndex(uint32_t limit, const std::string& what) {
        const uint32_t i = ReadUInt(what);
        // A limit of 0 refuses every index. BuildMesh uses the stored indices without checking
        // them again.
        if (i >= limit) {
            Fail(what + " " + std::to_string(i) + " out of range (" + std::to_string(limit) +
                 " entries)");
        }
        return i;
    }

    float ReadFloat(const std::string& what) {
        Token t = Next();
        if (t.kind == TokenKind::End) Fail("file ends inside " + what);
        // Whole numbers are accepted, because a value such as 1 may arrive as an integer token
        // where a float belongs.
        if (t.kind != TokenKind::Integer && t.kind != TokenKind::Float) {
            Fail("expected a number for " + what);
        }
        // The test is negated so that NaN fails too, since comparisons with it are false. It must
        // come before the cast, which is undefined for values a float cannot hold.
        if (!(std::fabs(t.number) <= FLT_MAX)) Fail("number out of range in " + what);
        return static_cast<float>(t.number);
    }

    template <size_t N>
    std::array<float, N> ReadFloats(const std::string& what) {
        std::array<float, N> v;
        for (float& f : v)
            f = ReadFloat(what);
        return v;
    }

    // --- structure ----------------------------------------------------------------------------

    // After a data object's template name: the optional object name and GUID, then `{`.
    std::string ReadObjectHeader(const std::string& templateName) {
        std::string name;
        if (Peek().kind == TokenKind::Name) name = Next().text;
        // The GUID is dropped, so objects can be found by name only.
        if (Peek().kind == TokenKind::Guid) Next();
        if (Next().kind != TokenKind::OpenBrace) Fail("expected { after " + templateName);
        return name;
    }

    // After an object's `{`: everything up to its matching `}`.
    void SkipBody(const std::string& what) {
        // Starts at 1 for the brace the caller has read. A body of `a { b } }` takes it to 2, 1
        // and 0. Counting instead of recursing means that deep nesting in skipped data uses no
        // stack.
        size_t depth = 1;
        while (depth > 0) {
            switch (Next().kind) {
                case TokenKind::End:
                    Fail("file ends inside " + what);
                case TokenKind::OpenBrace:
                    ++depth;
                    break;
                case TokenKind::CloseBrace:
                    --depth;
                    break;
                default:
                    break;
            }
        }
    }

    // Declarations are passed over unread: the layouts of the objects used here are fixed in the
    // methods below, whatever the file declares.
    void SkipTemplate() {
        if (Next().kind != TokenKind::Name) Fail("expected a template name");
        Expect(TokenKind::OpenBrace, "{ after the template name");
        SkipBody("a template declaration");
    }

    // After `{` in a body: `{ name }`, `{ name <guid> }` or `{ <guid> }`. Returns the name.
    std::string ReadReference() {
        // Stays empty for a reference that gives only a GUID.
        std::string name;
        if (Peek().kind == TokenKind::Name) name = Next().text;
        if (Peek().kind == TokenKind::Guid) Next();
        Expect(TokenKind::CloseBrace, "} closing a reference");
        return name;
    }

    // The next token must be the child's template name, which FinishObject has seen but not taken.
    void SkipChild() {
        const std::string templateName = Next().text;
        ReadObjectHeader(templateName);
        SkipBody(templateName);
    }

    // The rest of an object whose data has been read: child objects and references are
    // skipped; more data is an error.
    void FinishObject(const std::string& what) {
        for (;;) {
            // Peeks instead of taking, because SkipChild needs the name token itself.
            switch (Peek().kind) {
                case TokenKind::CloseBrace:
                    Next();
                    return;
                case TokenKind::Name:
                    SkipChild();
                    break;
                case TokenKind::OpenBrace:
                    Next();
                    ReadReference();
                    break;
                case TokenKind::End:
                    Fail("file ends inside " + what);
                default:
                    Fail("unexpected value in " + what);
            }
        }
    }

    // --- objects ------------------------------------------------------------------------------

    // A data object whose template name has been read, at top level or in a frame.
    void ParseObject(const std::string& templateName, int depth, std::vector<MeshPart>& parts) {
        const std::string name = ReadObjectHeader(templateName);
        if (templateName == "Frame") {
            ParseFrame(depth + 1, parts);
        } else if (templateName == "Mesh") {
            parts.push_back(ParseMesh());
        } else if (templateName == "Material") {
            // The result is dropped at this level; the call matters because it records the
            // material under its name for later references.
            ParseMaterial(name);
        } else {
            // Objects of other kinds are skipped whole, so a Mesh nested in one of them is not
            // found.
            SkipBody(templateName);
        }
    }

    void ParseFrame(int depth, std::vector<MeshPart>& parts) {
        // A top-level frame has depth 1, so 64 nested levels are accepted and the 65th is refused.
        if (depth > kMaxFrameDepth)
            Fail("frames nested deeper than " + std::to_string(kMaxFrameDepth));
        // Kept apart from the caller's parts, so that this frame's matrix touches only what lies
        // inside it. With matrix A on an inner frame and B on the outer one, a vertex ends up as p
        // * A * B.
        std::vector<MeshPart> local;
        std::optional<Matrix> transform;
        for (;;) {
            Token t = Next();
            if (t.kind == TokenKind::CloseBrace) break;
            if (t.kind == TokenKind::End) Fail("file ends inside Frame");
            if (t.kind == TokenKind::OpenBrace) {
                ReadReference();
            } else if (t.kind == TokenKind::Name && t.text == "FrameTransformMatrix") {
                // A single matrix is kept per frame, so a second would silently replace the first.
                if (transform) Fail("second FrameTransformMatrix in a frame");
                ReadObjectHeader(t.text);
                transform = ReadFloats<16>("FrameTransformMatrix");
                FinishObject("FrameTransformMatrix");
            } else if (t.kind == TokenKind::Name) {
                ParseObject(t.text, depth, local);
            } else {
                Fail("unexpected value in Frame");
            }
        }
        // The transform holds for the whole frame, wherever it stands among the children.
        if (transform) {
            for (MeshPart& part : local)
                Transform(part, *transform);
        }
        for (MeshPart& part : local)
            parts.push_back(std::move(part));
    }

    void Transform(MeshPart& part, const Matrix& m) {
        for (auto& p : part.positions) {
            // Doubles hold the products of large floats without overflow; the range is checked
            // before the values go back to float.
            const double x = p[0], y = p[1], z = p[2];
            double r[4];
            for (int c = 0; c < 4; ++c)
                r[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
            // An ordinary affine matrix gives 1 here and needs no division. A value of 0 is left
            // undivided, as there is no finite point to divide to.
            if (r[3] != 0.0 && r[3] != 1.0) {
                for (int c = 0; c < 3; ++c)
                    r[c] /= r[3];
            }
            for (int c = 0; c < 3; ++c) {
                if (!(std::fabs(r[c]) <= FLT_MAX))
                    Fail("frame transform moves a vertex out of range");
                p[c] = static_cast<float>(r[c]);
            }
        }
        // Normals go through the inverse transpose of the 3x3 part (its cofactors, with the
        // determinant's sign), keeping their length, so non-uniform scales keep them upright.
        auto a = [&](int r, int c) { return static_cast<double>(m[r * 4 + c]); };
        double cof[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Wrapping the indices round builds the alternating signs into the cofactors. For
                // r = 0, c = 1 this gives a(1,2) * a(2,0) - a(1,0) * a(2,2), which is already the
                // negated minor.
                const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
            }
        }
        const double det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
        // A mirroring matrix has a negative determinant, and its cofactors alone would turn the
        // normals round.
        const double sign = det < 0 ? -1.0 : 1.0;
        // For a scale of (2, 1, 1) the cofactors are 1, 2 and 2 on the diagonal. The normal (1, 1,
        // 0) becomes (1, 2, 0) and is then shortened to its old length, about (0.63, 1.26, 0).
        for (auto& n : part.normals) {
            double r[3];
            for (int c = 0; c < 3; ++c)
                r[c] = sign * (n[0] * cof[0][c] + n[1] * cof[1][c] + n[2] * cof[2][c]);
            const double before =
                std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
            const double after = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            // A normal that is zero, or that a flattening matrix reduces to zero, has no direction
            // left; it becomes zero and avoids a division by zero.
            const double scale = after > 0 && std::isfinite(after) ? before / after : 0.0;
            for (int c = 0; c < 3; ++c)
                n[c] = static_cast<float>(r[c] * scale);
        }
    }

    // Vertices and faces come first in the body, and the child objects after them are checked
    // against those counts.
    MeshPart ParseMesh() {
        MeshPart part;
        const uint32_t vertexCount = ReadCount("Mesh vertex count", 3);
        part.positions.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            part.positions.push_back(ReadFloats<3>("Mesh vertices"));

        // A face takes at least 4 numbers: its corner count and three indices.
        const uint32_t faceCount = ReadCount("Mesh face count", 4);
        // Widened before adding 1, so that the largest 32-bit count does not wrap to 0.
        part.faceStart.reserve(size_t{faceCount} + 1);
        // The leading 0 gives the list one more entry than there are faces. Faces of 3 and 4
        // corners give 0, 3, 7, so each face's end is the next one's start.
        part.faceStart.push_back(0);
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint32_t n = ReadCount("Mesh face corner count", 1);
            if (n < 3)
                Fail("Mesh face " + std::to_string(f) + " has " + std::to_string(n) +
                     " corners; at least 3");
            for (uint32_t k = 0; k < n; ++k)
                part.corners.push_back(ReadIndex(vertexCount, "Mesh face vertex index"));
            part.faceStart.push_back(static_cast<uint32_t>(part.corners.size()));
        }

        bool haveNormals = false, haveUvs = false;
        for (;;) {
            Token t = Next();
            if (t.kind == TokenKind::CloseBrace) break;
            if (t.kind == TokenKind::End) Fail("file ends inside Mesh");
            if (t.kind == TokenKind::OpenBrace) {
                ReadReference();
                continue;
            }
            if (t.kind != TokenKind::Name) Fail("unexpected value in Mesh");
            // Refuses a repeated child, whose data would be appended to the first one's arrays,
            // and then reads the header, leaving the caller at the child's data.
            auto once = [&](bool& seen) {
                if (seen) Fail("second " + t.text + " in a mesh");
                seen = true;
                ReadObjectHeader(t.text);
            };
            if (t.text == "MeshNormals") {
                once(haveNormals);
                ParseNormals(part);
            } else if (t.text == "MeshTextureCoords") {
                once(haveUvs);
                ParseTextureCoords(part);
            } else if (t.text == "MeshMaterialList") {
                // The part's own flag doubles as the seen mark, so it is set before the list is
                // parsed.
                once(part.hasMaterialList);
                ParseMaterialList(part);
            } else {
                ReadObjectHeader(t.text);
                SkipBody(t.text);
            }
        }
        return part;
    }

    void ParseNormals(MeshPart& part) {
        const uint32_t normalCount = ReadCount("MeshNormals normal count", 3);
        part.normals.reserve(normalCount);
        for (uint32_t i = 0; i < normalCount; ++i)
            part.normals.push_back(ReadFloats<3>("MeshNormals normals"));
        const uint32_t faceCount = ReadUInt("MeshNormals face count");
        // The counts must agree face by face, because cornerNormals runs parallel to corners and
        // the faces have no separate starts for normals.
        if (faceCount != part.FaceCount()) {
            Fail("MeshNormals has " + std::to_string(faceCount) + " faces; the mesh has " +
                 std::to_string(part.FaceCount()));
        }
        part.cornerNormals.reserve(part.corners.size());
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint32_t n = ReadUInt("MeshNormals face corner count");
            if (n != part.faceStart[f + 1] - part.faceStart[f]) {
                Fail("MeshNormals face " + std::to_string(f) + " has " + std::to_string(n) +
                     " corners; the mesh face has " +
                     std::to_string(part.faceStart[f + 1] - part.faceStart[f]));
            }
            for (uint32_t k = 0; k < n; ++k)
                part.cornerNormals.push_back(ReadIndex(normalCount, "MeshNormals normal index"));
        }
        FinishObject("MeshNormals");
    }

    void ParseTextureCoords(MeshPart& part) {
        const uint32_t count = ReadUInt("MeshTextureCoords count");
        // BuildMesh looks up texture coordinates by position index, so there must be exactly one
        // pair per vertex.
        if (count != part.positions.size()) {
            Fail("MeshTextureCoords has " + std::to_string(count) + " entries; the mesh has " +
                 std::to_string(part.positions.size()) + " vertices");
        }
        part.uvs.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            part.uvs.push_back(ReadFloats<2>("MeshTextureCoords"));
        FinishObject("MeshTextureCoords");
    }

    void ParseMaterialList(MeshPart& part) {
        const uint32_t materialCount = ReadCount("MeshMaterialList material count", 1);
        if (materialCount > kMaxMaterials) {
            Fail("MeshMaterialList announces " + std::to_string(materialCount) +
                 " materials; at most " + std::to_string(kMaxMaterials));
        }
        const uint32_t indexCount = ReadUInt("MeshMaterialList face count");
        const size_t faceCount = part.FaceCount();
        if (indexCount > faceCount) {
            Fail("MeshMaterialList has " + std::to_string(indexCount) +
                 " face indices; the mesh has " + std::to_string(faceCount) + " faces");
        }
        // The fill below repeats the last index and needs at least one to exist. With 5 faces and
        // the indices 0 and 2, the result is 0, 2, 2, 2, 2.
        if (indexCount == 0 && faceCount > 0) Fail("MeshMaterialList gives no face its material");
        part.faceMaterial.reserve(faceCount);
        for (uint32_t f = 0; f < indexCount; ++f) {
            part.faceMaterial.push_back(
                ReadIndex(materialCount, "MeshMaterialList material index"));
        }
        // Fewer indices than faces: the last one holds for the remaining faces.
        while (part.faceMaterial.size() < faceCount)
            part.faceMaterial.push_back(part.faceMaterial.back());

        // Inline materials and references may be mixed. The order in which they stand gives the
        // numbers that faceMaterial refers to.
        for (;;) {
            Token t = Next();
            if (t.kind == TokenKind::CloseBrace) break;
            if (t.kind == TokenKind::End) Fail("file ends inside MeshMaterialList");
            if (t.kind == TokenKind::OpenBrace) {
                const std::string name = ReadReference();
                auto it = namedMaterials_.find(name);
                if (it == namedMaterials_.end())
                    Fail("MeshMaterialList refers to an unknown material " + Quote(name));
                // The material is copied, so a later one of the same name leaves this mesh
                // unchanged.
                part.materials.push_back(it->second);
            } else if (t.kind == TokenKind::Name && t.text == "Material") {
                part.materials.push_back(ParseMaterial(ReadObjectHeader(t.text)));
            } else if (t.kind == TokenKind::Name) {
                ReadObjectHeader(t.text);
                SkipBody(t.text);
            } else {
                Fail("unexpected value in MeshMaterialList");
            }
            // One material too many already decides the outcome, so reading stops and the check
            // below reports it.
            if (part.materials.size() > materialCount) break;
        }
        // Also catches a list that is too short, which would leave face indices pointing past its
        // end.
        if (part.materials.size() != materialCount) {
            Fail("MeshMaterialList announces " + std::to_string(materialCount) +
                 " materials and holds " +
                 (part.materials.size() > materialCount ? "more"
                                                        : std::to_string(part.materials.size())));
        }
    }

    // After the Material's `{`. A named material can be referenced later as `{ name }`.
    Material ParseMaterial(const std::string& name) {
        // The eleven leading numbers have no names in the input, so only the order of these reads
        // assigns them to fields.
        Material m;
        m.diffuse = ReadFloats<4>("Material face colour");
        m.power = ReadFloat("Material power");
        m.specular = ReadFloats<3>("Material specular colour");
        m.emissive = ReadFloats<3>("Material emissive colour");
        bool haveTexture = false;
        for (;;) {
            Token t = Next();
            if (t.kind == TokenKind::CloseBrace) break;
            if (t.kind == TokenKind::End) Fail("file ends inside Material");
            if (t.kind == TokenKind::OpenBrace) {
                ReadReference();
            } else if (t.kind == TokenKind::Name && t.text == "TextureFilename") {
                ReadObjectHeader(t.text);
                Token s = Next();
                if (s.kind != TokenKind::String)
                    Fail("expected a quoted file name in TextureFilename");
                // The first file name wins. Later ones are still read in full, so that parsing
                // resumes at the right token.
                if (!haveTexture) m.textureFile = std::move(s.text);
                haveTexture = true;
                FinishObject("TextureFilename");
            } else if (t.kind == TokenKind::Name) {
                ReadObjectHeader(t.text);
                SkipBody(t.text);
            } else {
                Fail("unexpected value in Material");
            }
        }
        // Stored only once the whole body is read, texture included. A repeated name replaces the
        // earlier entry for references that follow; unnamed materials cannot be referred to and
        // are not kept.
        if (!name.empty()) namedMaterials_.insert_or_assign(name, m);
        return m;
    }

    // Only referred to; the caller keeps it alive for the whole parse.
    Tokenizer& tokens_;
    std::optional<Token> peeked_;
    std::map<std::string, Material> namedMaterials_;
};

}  // namespace

std::vector<MeshPart> ParseMeshParts(Tokenizer& tokens) {
    // Each call has a fresh Parser, so named materials do not carry over from one token stream to
    // the next.
    return Parser(tokens).ParseFile();
}

}  // namespace xfile
