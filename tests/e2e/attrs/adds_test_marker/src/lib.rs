//! `#[adds_test_marker::ensure_test]` appends `#[test]` after the item's
//! attributes unless one of them already is a test marker as the compiler
//! names it: `test` alone, or `*::prelude::*::test`. Other crates' test
//! attributes, such as `vireo::test`, are unknown to it.

use proc_macro::{Delimiter, Group, Ident, Punct, Spacing, Span, TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn ensure_test(_args: TokenStream, item: TokenStream) -> TokenStream {
    let mut trees: Vec<TokenTree> = item.into_iter().collect();
    let attrs_end = outer_attributes_end(&trees);
    let marked = trees[..attrs_end]
        .chunks(2)
        .any(|attr| matches!(&attr[1], TokenTree::Group(g) if is_test_marker(g.stream())));
    if !marked {
        trees.splice(attrs_end..attrs_end, test_marker());
    }
    trees.into_iter().collect()
}

/// The index after the leading `#[...]` pairs.
fn outer_attributes_end(trees: &[TokenTree]) -> usize {
    let mut at = 0;
    while let [TokenTree::Punct(hash), TokenTree::Group(group), ..] = &trees[at..] {
        if hash.as_char() != '#' || group.delimiter() != Delimiter::Bracket {
            break;
        }
        at += 2;
    }
    at
}

/// `test`, or `[::]IDENT::prelude::IDENT::test`: a path alone, nothing after it.
fn is_test_marker(meta: TokenStream) -> bool {
    let Some(segments) = path_segments(meta) else {
        return false;
    };
    match segments.as_slice() {
        [one] => one == "test",
        [_, prelude, _, test] => prelude == "prelude" && test == "test",
        _ => false,
    }
}

/// The identifiers of a path written alone; `None` for anything else.
fn path_segments(meta: TokenStream) -> Option<Vec<String>> {
    let mut trees = meta.into_iter().peekable();
    let mut segments = Vec::new();
    if matches!(trees.peek(), Some(TokenTree::Punct(p)) if p.as_char() == ':') {
        separator(&mut trees)?;
    }
    loop {
        match trees.next()? {
            TokenTree::Ident(ident) => segments.push(ident.to_string()),
            _ => return None,
        }
        if trees.peek().is_none() {
            return Some(segments);
        }
        separator(&mut trees)?;
    }
}

fn separator(trees: &mut impl Iterator<Item = TokenTree>) -> Option<()> {
    match (trees.next()?, trees.next()?) {
        (TokenTree::Punct(a), TokenTree::Punct(b)) if a.as_char() == ':' && b.as_char() == ':' => {
            Some(())
        }
        _ => None,
    }
}

fn test_marker() -> [TokenTree; 2] {
    let name = TokenTree::Ident(Ident::new("test", Span::call_site()));
    [
        TokenTree::Punct(Punct::new('#', Spacing::Alone)),
        TokenTree::Group(Group::new(Delimiter::Bracket, name.into())),
    ]
}
