//! `select!`: waits on several futures at once and runs the handler of the
//! first branch whose output matches its pattern. A branch whose output does
//! not match is disabled and the others go on; with every branch disabled,
//! `select!` panics.
//!
//! ```ignore
//! vireo::select! {
//!     Some(ref mut line) = read_line() => line.push('!'),
//!     mut n = count() => n += 1,
//! }
//! ```
//!
//! The plug-in's two helpers do the work a macro-by-example cannot:
//! `select_priv_declare_output_enum!` declares `Out` (one variant per
//! branch) and `Mask` (a bit per branch) from the branch count, and
//! `select_priv_clean_pattern!` strips `ref` and `mut` so that a branch's
//! pattern can be tried on a borrow of its output before the output is
//! moved into the real match.

#[macro_export]
macro_rules! select {
    // Each branch is numbered by a list of `_`, one per branch before it:
    // the list both skips the tuple fields of the earlier futures and picks
    // the branch's variant of `Out`.
    ( $( $bind:pat = $fut:expr => $handler:expr ),+ $(,)? ) => {
        $crate::select!(@number () () $( $bind = $fut => $handler, )+)
    };
    (@number ( $($count:tt)* ) ( $($done:tt)* )
        $bind:pat = $fut:expr => $handler:expr, $($rest:tt)*) => {
        $crate::select!(@number ( $($count)* _ )
            ( $($done)* [ ( $($count)* ) ( $bind ) ( $fut ) ( $handler ) ] ) $($rest)*)
    };
    // Past 64 branches only the declaration is emitted: the plug-in refuses
    // it with its own message, and no code that needs `Out` follows it to
    // bury that message under errors of its own.
    (@number ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ $($more:tt)* ) ( $($done:tt)* )) => {{
        mod __select_util {
            $crate::select_priv_declare_output_enum!( ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ $($more)* ) );
        }
    }};
    (@number ( $($count:tt)* )
        ( $( [ ( $($skip:tt)* ) ( $bind:pat ) ( $fut:expr ) ( $handler:expr ) ] )+ )) => {{
        mod __select_util {
            $crate::select_priv_declare_output_enum!( ( $($count)* ) );
        }
        let mut futures = ( $( ::std::boxed::Box::pin($fut), )+ );
        let mut disabled: __select_util::Mask = 0;
        // Mutable for the `ref mut` bindings of the branch patterns.
        #[allow(unused_mut)]
        let mut output = ::core::future::poll_fn(|cx| {
            let mut pending = false;
            $(
                let bit: __select_util::Mask = 1 << (0 $( + $crate::select!(@one $skip) )*);
                if disabled & bit == 0 {
                    let ( $($skip,)* fut, .. ) = &mut futures;
                    match ::core::future::Future::poll(fut.as_mut(), cx) {
                        ::core::task::Poll::Ready(out) => {
                            // Tried on a borrow first: a miss must leave `out` whole.
                            #[allow(unused_variables)]
                            match &out {
                                $crate::select_priv_clean_pattern!($bind) => {
                                    return ::core::task::Poll::Ready(
                                        $crate::select_variant!((__select_util::Out) ($($skip)*) (out)));
                                }
                                _ => disabled |= bit,
                            }
                        }
                        ::core::task::Poll::Pending => pending = true,
                    }
                }
            )+
            if pending {
                ::core::task::Poll::Pending
            } else {
                ::core::task::Poll::Ready(__select_util::Out::Disabled)
            }
        }).await;
        match output {
            $( $crate::select_variant!((__select_util::Out) ($($skip)*) ($bind)) => $handler, )+
            __select_util::Out::Disabled => panic!("all branches are disabled"),
            #[allow(unreachable_patterns)]
            _ => unreachable!("a branch matched on a borrow but not by value"),
        }
    }};
    (@one _) => { 1 };
}

/// `Out::_N` for the branch after `N` skipped ones, followed by the rest of
/// the input: `select_variant!((m::Out) (_ _) (x))` is `m::Out::_2(x)`.
#[doc(hidden)]
#[macro_export]
macro_rules! select_variant {
    (($($p:tt)*) () $($t:tt)*) => { $($p)*::_0 $($t)* };
    (($($p:tt)*) (_) $($t:tt)*) => { $($p)*::_1 $($t)* };
    (($($p:tt)*) (_ _) $($t:tt)*) => { $($p)*::_2 $($t)* };
    (($($p:tt)*) (_ _ _) $($t:tt)*) => { $($p)*::_3 $($t)* };
    (($($p:tt)*) (_ _ _ _) $($t:tt)*) => { $($p)*::_4 $($t)* };
    (($($p:tt)*) (_ _ _ _ _) $($t:tt)*) => { $($p)*::_5 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _) $($t:tt)*) => { $($p)*::_6 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_7 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_8 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_9 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_10 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_11 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_12 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_13 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_14 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_15 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_16 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_17 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_18 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_19 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_20 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_21 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_22 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_23 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_24 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_25 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_26 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_27 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_28 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_29 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_30 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_31 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_32 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_33 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_34 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_35 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_36 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_37 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_38 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_39 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_40 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_41 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_42 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_43 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_44 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_45 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_46 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_47 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_48 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_49 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_50 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_51 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_52 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_53 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_54 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_55 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_56 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_57 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_58 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_59 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_60 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_61 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_62 $($t)* };
    (($($p:tt)*) (_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _) $($t:tt)*) => { $($p)*::_63 $($t)* };
}
